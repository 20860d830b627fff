// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The maggiorenni authors
//
// maggiorenni: asks for each person's name and age, then writes how many of
// them are 18 or older.
//
// Standard input and output go through plain buffers of the program's own,
// straight over the descriptors: every C++ library then reads, flushes and
// fails in the same way, a failed read or write is remembered rather than
// thrown, and bulk input costs one system call per block each way. The
// dialogue walks the input with a cursor of its own, held in locals, and
// reads it as a stream: each reader carries across the next block only what
// it keeps of a word or a number, a bounded prefix and a few facts.

// A file's offset past 2 GiB on a 32-bit system too, whatever the build
// asks: where it is not, the seek back to the end of the list would fail.
#if !defined(_WIN32) && !defined(_FILE_OFFSET_BITS)
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cppcoreguidelines-macro-usage)
#define _FILE_OFFSET_BITS 64
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
static_assert(sizeof(off_t) >= 8, "a file's offset must reach past 2 GiB");
#endif

// The few helpers that run for every word of a long list are taken into the
// dialogue's loop even where the compiler's own measure would not, and the
// paths for a word that runs past the data at hand are kept out of it. Both
// are hints the standard has no words for. Without them, a person cost g++
// 12 2.3 times the instructions (341.0 instead of 150.5 on the benchmark's
// list, 346.9 instead of 159.1 on the realistic one) and clang++ 14 with
// libc++ 2.1 times (498.7 and 504.4 instead of 241.7 and 246.6); the CPU
// was 1.41, 1.32 and 1.34 times as much with g++ on the benchmark's, the
// realistic and the bad list, 1.45 on each with libc++. (Callgrind on 10^5
// persons, and the median of 9 interleaved rounds of 10^6 persons from a
// file, x86-64, January 2027, 1.7.0; the figures below are of the release
// each names.)
#if defined(__GNUC__) || defined(__clang__)
#define SEMPRE __attribute__((always_inline))   // NOLINT(cppcoreguidelines-macro-usage)
#define DI_RADO __attribute__((noinline, cold)) // NOLINT(cppcoreguidelines-macro-usage)
#else
#define SEMPRE
#define DI_RADO
#endif
#define SEMPRE_INLINE inline SEMPRE // NOLINT(cppcoreguidelines-macro-usage)

namespace {

constexpr std::size_t blocco = std::size_t{64} << 10U;

// The input's data ends in a NUL, and this many bytes from any place up to
// it can be loaded: a scan looks ahead in blocks without counting.
constexpr std::size_t coda = 16;

// A name is never printed or compared: its first few KiB are all that is
// kept, so that no word, however long, can exhaust memory.
constexpr std::size_t tetto_nome = std::size_t{4} << 10U;

// Of a word that is not a number, the message shows this many bytes at most.
constexpr std::size_t mostrati = 64;

// One read or write system call. The Windows C runtime's text mode turns
// "\n" into the platform's "\r\n" on the way out.
#ifdef _WIN32
long leggi_fd(int fd, char* dove, std::size_t quanti)
{
    return _read(fd, dove, static_cast<unsigned>(quanti));
}
long scrivi_fd(int fd, const char* da, std::size_t quanti)
{
    return _write(fd, da, static_cast<unsigned>(quanti));
}
#else
long leggi_fd(int fd, char* dove, std::size_t quanti)
{
    return read(fd, dove, quanti);
}
long scrivi_fd(int fd, const char* da, std::size_t quanti)
{
    return write(fd, da, quanti);
}
#endif

// Reads `quanti` bytes of the file `fd` from `da`, leaving its offset as it
// was.
#ifdef _WIN32
long leggi_da(int fd, char* dove, std::size_t quanti, std::int64_t da)
{
    const std::int64_t qui = _lseeki64(fd, 0, SEEK_CUR);
    if (qui < 0 || _lseeki64(fd, da, SEEK_SET) != da) {
        return -1;
    }
    const long n = _read(fd, dove, static_cast<unsigned>(quanti));
    return _lseeki64(fd, qui, SEEK_SET) == qui ? n : -1;
}
#else
long leggi_da(int fd, char* dove, std::size_t quanti, std::int64_t da)
{
    return pread(fd, dove, quanti, static_cast<off_t>(da));
}
#endif

// Closes `fd`: a file system may report the failure of a write only there.
// After EINTR the descriptor is closed all the same (Linux, the BSDs).
bool chiudi(int fd)
{
#ifdef _WIN32
    return _close(fd) == 0;
#else
    return close(fd) == 0 || errno == EINTR;
#endif
}

#ifndef _WIN32
// Polls `fd` alone for `eventi`, for up to `attesa` milliseconds (-1: as
// long as it takes), again where a signal interrupts it: above 0 where it
// is ready.
int sonda(int fd, short eventi, int attesa)
{
    pollfd p{fd, eventi, 0};
    int pronti = 0;
    while ((pronti = poll(&p, 1, attesa)) < 0 && errno == EINTR) {
    }
    return pronti;
}
#endif

// After a call on `fd` failed: waits until `fd` is ready to be read or
// written, when the failure only said that it was not yet (a descriptor
// left non-blocking by the parent). False when the failure is real, or the
// wait fails.
bool aspetta_pronto(int fd, bool scrittura)
{
#ifdef _WIN32
    (void)fd;
    (void)scrittura;
    return false;
#else
    // POSIX lets EWOULDBLOCK be a value of its own.
    // NOLINTNEXTLINE(misc-redundant-expression)
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return false;
    }
    return sonda(fd, static_cast<short>(scrittura ? POLLOUT : POLLIN), -1) > 0;
#endif
}

// Whether `fd` is a terminal (a console, on Windows).
bool terminale(int fd)
{
#ifdef _WIN32
    return _isatty(fd) != 0;
#else
    return isatty(fd) == 1;
#endif
}

// Whether `a` and `b` are one terminal, where a person sees both. A
// terminal opened as /dev/tty has a device number of its own, so two
// descriptors that both lead to the process's controlling terminal are one
// too. A Windows process has one console.
bool stesso_terminale(int a, int b)
{
    if (!terminale(a) || !terminale(b)) {
        return false;
    }
#ifdef _WIN32
    return true;
#else
    struct stat sa {};
    struct stat sb {};
    if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) {
        return false;
    }
    const pid_t sessione = tcgetsid(a);
    return sa.st_rdev == sb.st_rdev || (sessione != -1 && sessione == tcgetsid(b));
#endif
}

// Whether `a` and `b` lead to one place, where what is written to each is
// seen in the order it was written: one terminal, or one file, pipe or
// socket. Where that cannot be told, they are taken to.
bool stessa_meta(int a, int b)
{
#ifdef _WIN32
    (void)a;
    (void)b;
    return true;
#else
    struct stat sa {};
    struct stat sb {};
    return stesso_terminale(a, b) || fstat(a, &sa) != 0 || fstat(b, &sb) != 0 ||
           (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino);
#endif
}

// Whether the terminal `fd` shows what is typed at it now. A Windows
// console in line mode always does.
bool fa_eco(int fd)
{
#ifdef _WIN32
    (void)fd;
    return true;
#else
    termios modo{};
    return tcgetattr(fd, &modo) == 0 && (modo.c_lflag & static_cast<tcflag_t>(ECHO)) != 0;
#endif
}

// Whether data waits at `fd` to be read now; at a terminal, it was typed,
// and so shown, before what the program writes next.
bool pronto(int fd)
{
#ifdef _WIN32
    (void)fd;
    return false;
#else
    return sonda(fd, POLLIN, 0) > 0;
#endif
}

// Whether reading `fd` can wait: anything but a regular file.
bool puo_attendere(int fd)
{
#ifdef _WIN32
    struct _stat64 s {};
    return _fstat64(fd, &s) != 0 || (s.st_mode & _S_IFMT) != _S_IFREG;
#else
    struct stat s {};
    return fstat(fd, &s) != 0 || !S_ISREG(s.st_mode);
#endif
}

// Where the next read of `fd` starts, in a file that keeps a position
// (a regular file, a block device); -1 where it keeps none: a pipe, a
// socket, a terminal, or a character device, whose offset, where lseek
// gives one, says nothing of what was read. -1 too where it keeps one that
// cannot be read, whose errno is then put in `errore`.
std::int64_t posizione(int fd, int& errore)
{
#ifdef _WIN32
    struct _stat64 s {};
    if (_fstat64(fd, &s) != 0 || (s.st_mode & _S_IFMT) != _S_IFREG) {
        return -1;
    }
    const std::int64_t qui = _lseeki64(fd, 0, SEEK_CUR);
#else
    struct stat s {};
    if (fstat(fd, &s) != 0 || (!S_ISREG(s.st_mode) && !S_ISBLK(s.st_mode))) {
        return -1;
    }
    const std::int64_t qui = lseek(fd, 0, SEEK_CUR);
#endif
    if (qui < 0) {
        errore = errno;
    }
    return qui;
}

// What a seek met that ended elsewhere than asked, and said nothing.
constexpr int fuori_posto = -1;

// Moves the next read of `fd` to `dove`: 0 where it did, else the errno
// of the failed call, or `fuori_posto`.
int riposiziona(int fd, std::int64_t dove)
{
#ifdef _WIN32
    const std::int64_t qui = _lseeki64(fd, dove, SEEK_SET);
#else
    const std::int64_t qui = lseek(fd, static_cast<off_t>(dove), SEEK_SET);
#endif
    if (qui == dove) {
        return 0;
    }
    return qui < 0 ? errno : fuori_posto;
}

// What a screen shows, as far as the program knows: whether its cursor is
// at the start of a line. Standard output and standard error share one
// where they are one terminal, and so does the echo of what is typed there.
struct Schermo {
    bool a_capo = true;
};

// Of each message waiting behind standard output: where it starts in its
// buffer, and where the question it speaks of starts in standard output.
struct Attesa {
    std::uint64_t domanda;
    std::size_t da; // cppcheck-suppress unusedStructMember ; read by svuota()
};

// Every message waiting at once: the shortest takes more than 40 bytes of
// a buffer of `blocco`.
struct Attese {
    std::array<Attesa, blocco / 32> voci{};
    std::size_t quante = 0;
};

// Output to a descriptor in whole blocks. A failed write is remembered, and
// everything after it is dropped: nothing is written twice or out of order.
//
// A message follows the prompts before it. Where the two meet (one file,
// pipe or terminal), whoever writes one writes standard output out first;
// elsewhere the messages wait in their own buffer `dietro` standard
// output's, and go out each time it does. Where that write fails, each
// message whose question reached standard output, even in part, goes out
// all the same, as the person read it; the others, whose questions never
// got out, do not. No message is begun once standard output has failed
// (but the one that says so).
struct Uscita {
    int fd = -1;
    char* buffer = nullptr;     // `blocco` bytes
    char* p = nullptr;          // where the next byte goes
    char* limite = nullptr;     // where the buffer ends
    Schermo* schermo = nullptr; // where what it writes is seen
    bool riga_propria = false;  // a terminal, where its text starts a line
    bool fallita = false;
    int errore = 0;            // the errno of the failed write, or 0 where one moved nothing
    std::uint64_t scritti = 0; // the bytes that reached the descriptor
    Uscita* dietro = nullptr;
    Attese* attese = nullptr; // of the messages that wait behind another
};

// The cursor follows only what reached the screen.
void scrivi_tutto(Uscita& u, std::string_view testo)
{
    while (!testo.empty() && !u.fallita) {
        const long n = scrivi_fd(u.fd, testo.data(), testo.size());
        if (n > 0) {
            u.schermo->a_capo = testo[static_cast<std::size_t>(n) - 1] == '\n';
            testo.remove_prefix(static_cast<std::size_t>(n));
            u.scritti += static_cast<std::uint64_t>(n);
        } else if (n == 0) {
            u.fallita = true;
        } else if (const int e = errno; e != EINTR && !aspetta_pronto(u.fd, true)) {
            u.fallita = true;
            u.errore = e; // not the wait's own
        }
    }
}

// Writes out what the buffer holds. False when writing it failed, now or
// before.
bool svuota(Uscita& u)
{
    const auto scarica = [](Uscita& v) {
        scrivi_tutto(v, std::string_view(v.buffer, static_cast<std::size_t>(v.p - v.buffer)));
        v.p = v.buffer;
        if (v.attese != nullptr) {
            v.attese->quante = 0;
        }
    };
    scarica(u);
    if (u.dietro != nullptr) {
        // The messages from the first whose question did not get out are
        // dropped; where all of it got out, none is.
        Attese& a = *u.dietro->attese;
        const auto* taglio = std::find_if(a.voci.begin(), a.voci.begin() + a.quante,
                                          [&u](const Attesa& m) { return m.domanda >= u.scritti; });
        if (taglio != a.voci.begin() + a.quante) {
            u.dietro->p = u.dietro->buffer + taglio->da;
        }
        scarica(*u.dietro);
    }
    return !u.fallita;
}

// Puts `testo` in the buffer, writing it out each time it is full.
DI_RADO bool scrivi_lungo(Uscita& u, std::string_view testo)
{
    for (;;) {
        const auto n = std::min(testo.size(), static_cast<std::size_t>(u.limite - u.p));
        std::memcpy(u.p, testo.data(), n);
        u.p += n;
        testo.remove_prefix(n);
        if (testo.empty()) {
            return !u.fallita;
        }
        if (!svuota(u)) {
            return false;
        }
    }
}

// Puts `testo` in the buffer; a prompt costs a copy, not a call: with every
// text through scrivi_lungo, a person cost g++ 303 instructions instead of
// 150 and 4.3 mispredicted branches instead of 0.15 on the benchmark's
// list (libc++ 374 and 1.0, against 252 and 0), and 1.64 times the CPU
// (libc++ 1.22; the realistic list alike). False when the buffer was full
// and writing it out failed, now or before.
SEMPRE_INLINE bool scrivi(Uscita& u, std::string_view testo)
{
    // Of a prompt's constant size, the first test is folded away.
    if (testo.size() <= blocco && u.p + testo.size() <= u.limite) {
        std::memcpy(u.p, testo.data(), testo.size());
        u.p += testo.size();
        return true;
    }
    return scrivi_lungo(u, testo);
}

void scrivi_carattere(Uscita& u, char c)
{
    (void)scrivi(u, std::string_view(&c, 1));
}

// Where the text of `u` starts a line of its own, puts a line break when
// the cursor is not at the start of one. (A prompt waiting in the buffer
// leaves it inside a line: none ends in a line break.)
void a_inizio_riga(Uscita& u)
{
    const bool a_capo = u.p != u.buffer ? u.p[-1] == '\n' : u.schermo->a_capo;
    if (u.riga_propria && !a_capo) {
        (void)scrivi(u, "\n");
    }
}

// The blanks that end a word, in the C locale whatever the user's.
constexpr std::array<bool, 256> separatori = [] {
    std::array<bool, 256> t{};
    for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
        t.at(c) = true;
    }
    return t;
}();

SEMPRE_INLINE bool spazio(char c)
{
    return separatori[static_cast<unsigned char>(c)]; // NOLINT: every byte has a place
}

SEMPRE_INLINE bool cifra(char c)
{
    return c >= '0' && c <= '9';
}

SEMPRE_INLINE const char* dopo_spazi(const char* p)
{
    while (spazio(*p)) {
        ++p;
    }
    return p;
}

// How many line feeds [da, a) holds.
std::uint64_t righe_in(const char* da, const char* a)
{
    std::uint64_t n = 0;
#if defined(__SSE2__)
    // Sixty-four bytes a step, four to each byte lane, which counts up to
    // 255 before the lanes are summed. Against the eight-byte count below,
    // from a pipe on the realistic list, a person cost 180 instructions in
    // all instead of 207, and the eight-byte count took 1.09 times the CPU
    // (1.11 on the benchmark's list, 1.05 with libc++).
    const __m128i a_capo = _mm_set1_epi8('\n');
    const auto conta = [&a_capo](__m128i conti, const char* q) {
        __m128i sedici;
        std::memcpy(&sedici, q, sizeof sedici);
        return _mm_sub_epi8(conti, _mm_cmpeq_epi8(sedici, a_capo));
    };
    while (a - da >= 64) {
        const char* fine_giro = da + std::min<std::ptrdiff_t>((a - da) / 64, 63) * 64;
        __m128i conti = _mm_setzero_si128();
        do {
            conti = conta(conta(conta(conta(conti, da), da + 16), da + 32), da + 48);
            da += 64;
        } while (da != fine_giro);
        const __m128i somme = _mm_sad_epu8(conti, _mm_setzero_si128());
        n += static_cast<std::uint64_t>(_mm_cvtsi128_si32(somme)) +
             static_cast<std::uint64_t>(_mm_extract_epi16(somme, 4));
    }
#else
    // Eight bytes a step: 0x80 in each byte that was a line feed, and in no
    // other (no carry crosses a byte), summed by a product.
    constexpr std::uint64_t uni = 0x0101010101010101U;
    constexpr std::uint64_t bassi = 0x7f * uni;
    std::uint64_t otto = 0;
    for (; a - da >= 8; da += 8) {
        std::memcpy(&otto, da, sizeof otto);
        // cppcheck-suppress redundantAssignment ; the copy above is the load
        const std::uint64_t x = otto ^ (std::uint64_t{'\n'} * uni);
        const std::uint64_t a_capo = ~(((x & bassi) + bassi) | x | bassi);
        n += ((a_capo >> 7U) * uni) >> 56U;
    }
#endif
    return n + static_cast<std::uint64_t>(std::count(da, a, '\n'));
}

// The data at hand: the cursor and the end of the data, where a NUL
// stands, so that a scan for the end of a word or a number stops there
// without counting.
struct Testo {
    const char* p;
    const char* fine;
};

// Input from a descriptor, a block at a time in one buffer: each read lets
// the data before it go. Just before each read that can wait, the tied
// output is written out, so that a person sees every question asked. The
// end of the input, once met, stays; so does a failed read, and nothing is
// read once the output has failed.
//
// Each reader keeps across a read what it needs of the data let go.
struct Ingresso {
    int fd = -1;
    char* buffer = nullptr; // `blocco` bytes of data, then `coda`
    char* fine = nullptr;   // the end of the data, where a NUL stands
    Uscita* legata = nullptr;
    Schermo* eco = nullptr;       // where the terminal shows what is typed
    bool attesa_possibile = true; // a read can wait for a person
    bool esaurita = false;        // no more data will come
    bool fallita = false;         // because a read failed
    int errore = 0;               // with this errno
    int posizione_ignota = 0;     // the errno where a file's position could not be read
    // Once the list is finished, nothing is waited for: a stream is read
    // only where data is ready now, and then at most this many bytes more
    // (as much as a pipe holds, and a block for a word across its end), so
    // that a writer that never stops cannot hold the result back; a word
    // that the bound cuts is shown as cut.
    bool dopo_la_fine = false;
    bool interrotta = false; // the input ended there, not at its end
    std::size_t ancora = 2 * blocco;
    // The input's first bytes, for the sign of a list saved as UTF-16.
    std::array<char, 4> primi{};
    bool utf16_detto = false;
    bool terminale = false;
    std::size_t quanti_primi = 0;
    // For the line on which a message's word stands, where standard input
    // is not a terminal, at which a person sees it: the line feeds before
    // `contate`, in the data at hand. A stream's data is counted as it
    // goes; a file's, only where a message asks, read again from `inizio`,
    // where the run began in it: of what was let go, `contati` bytes have
    // been counted, of `letti`.
    std::uint64_t righe = 0;
    const char* contate = nullptr;
    std::int64_t inizio = -1;
    std::uint64_t contati = 0;
    std::uint64_t letti = 0;
};

void leggi_finche(Ingresso& in, bool scritto, bool eco_prima);

// Reads a block into the empty buffer, unless the input has ended.
void leggi_blocco(Ingresso& in)
{
    if (in.esaurita) {
        return;
    }
    if (in.dopo_la_fine && in.attesa_possibile && (in.ancora == 0 || !pronto(in.fd))) {
        in.esaurita = true;
        in.interrotta = true;
        return;
    }
    // Whether the echo of what the read brings comes before the prompts
    // that are about to be written, or after them.
    const bool eco_prima = in.eco != nullptr && (!fa_eco(in.fd) || pronto(in.fd));
    // The prompts are written out before a read that waits for someone who
    // must see them first: at a terminal always, from a pipe or a socket
    // where no data is there yet; not because a block was used up.
    const bool attesa = in.attesa_possibile && (in.terminale || !pronto(in.fd));
    if (attesa ? !svuota(*in.legata) : in.legata->fallita) {
        in.esaurita = true;
        return;
    }
    leggi_finche(in, attesa, eco_prima);
}

// Makes the `n` bytes just read the data at hand; `eco_prima`, their echo
// is before the prompts about to be written.
void presi(Ingresso& in, std::size_t n, bool eco_prima)
{
    if (in.dopo_la_fine) {
        in.ancora -= std::min(in.ancora, n);
    }
    in.fine = in.buffer + n;
    *in.fine = '\0';
    const auto primi = std::min(in.primi.size() - in.quanti_primi, n);
    std::copy_n(in.buffer, primi, in.primi.begin() + static_cast<std::ptrdiff_t>(in.quanti_primi));
    in.quanti_primi += primi;
    if (in.eco != nullptr && !eco_prima) {
        in.eco->a_capo = in.fine[-1] == '\n';
    }
}

// The read of `leggi_blocco`, made again where a signal interrupted it, and
// where the descriptor was not ready, once it is: `scritto`, the prompts
// were written out before it; `eco_prima`, the echo of what it brings is
// before them.
void leggi_finche(Ingresso& in, bool scritto, bool eco_prima)
{
    // After the end, a read that can wait takes no more than the bound.
    const std::size_t quanti =
        in.dopo_la_fine && in.attesa_possibile ? std::min(blocco, in.ancora) : blocco;
    for (;;) {
        const long n = leggi_fd(in.fd, in.buffer, quanti);
        if (n > 0) {
            presi(in, static_cast<std::size_t>(n), eco_prima);
            return;
        }
        const int e = errno;
        if (n < 0 && e == EINTR) {
            continue;
        }
        // Not ready after all (another reader took the data): the prompts
        // go out before the wait.
        if (n < 0 && !scritto && !svuota(*in.legata)) {
            in.esaurita = true;
            return;
        }
        errno = e;
        if (n < 0 && aspetta_pronto(in.fd, false)) {
            continue;
        }
        in.fallita = n < 0;
        in.errore = in.fallita ? e : 0; // not the wait's own
        in.esaurita = true;
        return;
    }
}

// Lets the data at hand go, and reads the next block in its place. The
// data then holds nothing when the input has ended.
Testo riempi(Ingresso& in)
{
    // A file's block that a message has begun to count is counted to its
    // end while it is at hand, rather than read again for the next.
    // Counting a file's blocks as a stream's cost g++ 4.8 and 3.7
    // instructions a person more on the benchmark's and the realistic list,
    // libc++ 4.3 and 3.3, and 0.01 mispredicted branches; the CPU showed
    // 0.97 to 1.01 times (1.7.0, as at the top).
    if (in.inizio < 0 || in.contate != in.buffer) {
        in.righe += righe_in(in.contate, in.fine);
        in.contati = in.letti + static_cast<std::uint64_t>(in.fine - in.buffer);
    }
    in.letti += static_cast<std::uint64_t>(in.fine - in.buffer);
    in.contate = in.buffer;
    in.fine = in.buffer;
    *in.fine = '\0';
    leggi_blocco(in);
    return {in.buffer, in.fine};
}

// Static storage: the buffers are too large for a small stack, and are
// zero from the start without a store at run time; so are the records,
// which nothing has to construct.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
Schermo schermo_out;
Schermo schermo_err;
std::array<char, blocco> buffer_out;
std::array<char, blocco> buffer_err;
std::array<char, blocco + coda> buffer_in;
std::array<char, blocco> rilettura; // a file's data read again, for a line
Uscita out{1, buffer_out.data(), buffer_out.data(), buffer_out.data() + blocco};
Uscita err{2, buffer_err.data(), buffer_err.data(), buffer_err.data() + blocco};
Attese attese_err;
Ingresso in{0, buffer_in.data(), buffer_in.data()};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// The line on which the byte at `p`, in the data at hand, stands, counted
// from 1; no earlier than any asked before in the same data. 0 where what a
// file let go cannot be read again.
std::uint64_t riga(Ingresso& in, const char* p)
{
    while (in.contati < in.letti) {
        const auto quanti =
            static_cast<std::size_t>(std::min<std::uint64_t>(in.letti - in.contati, blocco));
        const long n = leggi_da(in.fd, rilettura.data(), quanti,
                                in.inizio + static_cast<std::int64_t>(in.contati));
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return 0;
        }
        in.righe += righe_in(rilettura.data(), rilettura.data() + n);
        in.contati += static_cast<std::uint64_t>(n);
    }
    in.righe += righe_in(in.contate, p);
    in.contate = p;
    return in.righe + 1;
}

// Ties the input to standard output, and notes which of the three are the
// terminal a person sees: a message there starts a line of its own, and so
// does the result where the echo of what is typed lands on its line.
void prepara()
{
    out.schermo = &schermo_out;
    err.schermo = stesso_terminale(err.fd, out.fd) ? &schermo_out : &schermo_err;
    err.riga_propria = terminale(err.fd);
    in.legata = &out;
    in.attesa_possibile = puo_attendere(in.fd);
    in.contate = in.buffer;
    in.inizio = posizione(in.fd, in.posizione_ignota);
    in.terminale = terminale(in.fd);
#ifdef _WIN32
    // A Ctrl-Z byte ends the input only where a person types it.
    if (_isatty(in.fd) == 0) {
        (void)_setmode(in.fd, _O_BINARY);
    }
#endif
    if (stesso_terminale(in.fd, out.fd)) {
        in.eco = out.schermo;
    } else if (stesso_terminale(in.fd, err.fd)) {
        in.eco = err.schermo;
    }
    out.riga_propria = in.eco == out.schermo;
    if (!stessa_meta(out.fd, err.fd)) {
        out.dietro = &err;
        err.attese = &attese_err;
    }
}

#if defined(__SSE2__)
// With SSE2, which every x86-64 processor has: sixteen bytes a step, so
// that a word of up to fifteen bytes, as nearly every name and number is,
// takes one step whatever its length, and no branch depends on it. Against
// the portable scan below, on the realistic list, where names vary in
// length, it saved 0.45 mispredicted branches a person with g++ (0.17
// instead of 0.62, though 6 instructions more) and 0.44 with libc++, and
// the portable scan took 1.19 and 1.14 times the CPU (1.06 and 1.05 on the
// bad list); on the benchmark's list, of names of one length, the two are
// alike.
// The first byte at or after `p` that is below 0x21 (a blank, a control or
// a NUL); sixteen bytes from each step's start must be loadable.
SEMPRE_INLINE const char* primo_basso(const char* p)
{
    const __m128i spazio_ascii = _mm_set1_epi8(' ');
    for (;;) {
        __m128i sedici;
        std::memcpy(&sedici, p, sizeof sedici); // an unaligned load
        // A byte up to ' ' is its own unsigned minimum with ' '.
        const __m128i bassi = _mm_cmpeq_epi8(_mm_min_epu8(sedici, spazio_ascii), sedici);
        const auto maschera = static_cast<unsigned>(_mm_movemask_epi8(bassi));
        if (maschera != 0) {
            return p + __builtin_ctz(maschera);
        }
        p += 16;
    }
}
#else
// The first byte at or after `p` that is below 0x21 (a blank, a control or
// a NUL), eight bytes at a time while none of them is one. In the first
// eight that hold one, the lowest flag is its own (a borrow moves only to
// later bytes).
SEMPRE_INLINE const char* primo_basso(const char* p)
{
    constexpr std::uint64_t uni = 0x0101010101010101U;
    std::uint64_t otto = 0;
    std::memcpy(&otto, p, sizeof otto);
    std::uint64_t bassi = 0;
    while ((bassi = (otto - 0x21 * uni) & ~otto & (0x80 * uni)) == 0) {
        p += sizeof otto;
        std::memcpy(&otto, p, sizeof otto);
    }
    // Its place at once where the first byte is known to load lowest: the
    // loop below cost 14.5 and 12.6 instructions a person more on the
    // benchmark's and the realistic list, 0.61 mispredicted branches more
    // on the realistic one, and 1.05, 1.18 and 1.09 times the CPU on the
    // three lists (g++, the portable scan).
#if (defined(__GNUC__) || defined(__clang__)) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return p + __builtin_ctzll(bassi) / 8;
#else
    while (static_cast<unsigned char>(*p) > ' ') {
        ++p;
    }
    return p;
#endif
}
#endif

// Where the word at `p` ends: at the first blank, or at `limite`, the end
// of the data.
SEMPRE_INLINE const char* fine_parola(const char* p, const char* limite)
{
    for (;;) {
        p = primo_basso(p);
        if (spazio(*p) || p == limite) {
            return p;
        }
        ++p; // a control, or a NUL of the data itself
    }
}

// What a reader read on across blocks: the data at hand, whose cursor is
// where the word's part at hand starts, and where the word ends in it.
struct Resto {
    Testo t;
    const char* termine;
};

// Reads on the word, number or run of blanks whose part at hand starts at
// `t.p`, from `a`, a place in it; `fine(a, t.fine)` says where it ends in
// the data at hand. While it runs to the end of the data, hands the part at
// hand to `tieni`, which keeps what the reader needs of it, and reads the
// next block in its place. Once it has taken a whole block of an input that
// can wait, the prompts are written out: one that never ends a word
// (/dev/zero) is always ready, and no read would wait for them. A regular
// file's output still goes in whole blocks.
template <typename Termine, typename Tieni>
Resto attraversa(Testo t, const char* a, Termine termine, Tieni tieni)
{
    for (bool primo = true;; primo = false) {
        a = termine(a, t.fine);
        if (a != t.fine || in.esaurita) {
            return {t, a};
        }
        tieni(t.p, a);
        if (!primo && in.attesa_possibile) {
            (void)svuota(*in.legata);
        }
        t = riempi(in);
        a = t.p;
    }
}

// A number being read: its sign, whether a digit came, and the value of
// its digits, which stops growing just past the largest in 32 bits, so
// that no number outgrows it, of however many digits, leading zeros or
// not. A number is an optional sign, then decimal digits up to the first
// character that cannot continue them, which stays for the next read.
struct Numero {
    std::uint64_t valore = 0;
    bool negativo = false;
    bool con_cifre = false;
};

// Where a value stops growing: just past 2^31, the largest in 32 bits
// with a minus sign.
constexpr std::uint64_t tetto_numero = std::uint64_t{1} << 31U | 1U;

// Adds to `n` the digits at `q`, and returns where they end. One or two
// digits, as nearly every age and answer has, are taken without the loop:
// 43 and 42 instructions a person fewer with g++ on the benchmark's and the
// realistic list, where the loop took 1.05 and 1.08 times the CPU (1.03 on
// the bad list); with clang++ and libc++ 6 more, where the loop took 1.01
// and 1.02 times (1.01). One digit and two are two branches, which
// callgrind's predictor misses 0.15 times a person on the benchmark's list
// (1.6.1; the forms tried and left out are in HACKING).
SEMPRE_INLINE const char* leggi_cifre(Numero& n, const char* q)
{
    // Two bytes past `q` can be loaded: the data's tail.
    const unsigned prima = static_cast<unsigned char>(q[0]) - unsigned{'0'};
    const unsigned seconda = static_cast<unsigned char>(q[1]) - unsigned{'0'};
    if (prima < 10 && seconda >= 10) {
        n.valore = std::min(n.valore * 10 + prima, tetto_numero);
        n.con_cifre = true;
        return q + 1;
    }
    if (prima < 10 && !cifra(q[2])) {
        n.valore = std::min((n.valore * 10 + prima) * 10 + seconda, tetto_numero);
        n.con_cifre = true;
        return q + 2;
    }
    for (; cifra(*q); ++q) {
        n.valore = std::min(n.valore * 10 + static_cast<unsigned char>(*q - '0'), tetto_numero);
        n.con_cifre = true;
    }
    return q;
}

// Reads the number at `p` into `n`, and returns where it ends. Where a
// digit comes first, the digits are read by a copy of their own, which the
// compiler shapes for a first byte known to be one; one copy for both, the
// sign looked for each time, took 1.41 and 1.42 times the CPU with g++ on
// the benchmark's and the realistic list (29 and 29 instructions a person
// more, and 1.30 mispredicted branches on the realistic one), 1.16 and
// 1.15 with libc++.
SEMPRE_INLINE const char* numero(const char* p, Numero& n)
{
    if (cifra(*p)) {
        return leggi_cifre(n, p);
    }
    n.negativo = *p == '-';
    return leggi_cifre(n, p + (n.negativo || *p == '+' ? 1 : 0));
}

// Whether `n` is a whole number in 32 bits; if so, it is put in `valore`.
SEMPRE_INLINE bool intero(const Numero& n, int& valore)
{
    if (!n.con_cifre || n.valore > (n.negativo ? 2147483648U : 2147483647U)) {
        return false;
    }
    const auto v = static_cast<std::int64_t>(n.valore);
    valore = static_cast<int>(n.negativo ? -v : v);
    return true;
}

// A word being dropped: its first bytes for its message, and the rest of a
// character that begins before the limit, to see whether it is cut there;
// its length, which a pipe can make larger than any size_t of a 32-bit
// system; whether it holds a digit; and whether it goes on past what was
// read of it.
struct Scarto {
    std::array<char, mostrati + 3> testa{};
    std::uint64_t lunghezza = 0;
    bool con_cifre = false;
    bool troncato = false;
    std::uint64_t riga = 0; // on which it stands
};

// Adds [da, a), the next part of the word, to `s`.
void annota(Scarto& s, const char* da, const char* a)
{
    const auto n = static_cast<std::size_t>(a - da);
    if (s.lunghezza < s.testa.size()) {
        const auto k = static_cast<std::size_t>(s.lunghezza);
        std::copy_n(da, std::min(n, s.testa.size() - k), s.testa.data() + k);
    }
    s.lunghezza += n;
    s.con_cifre = s.con_cifre || std::any_of(da, a, cifra);
}

// Reads on the word whose part at hand starts at `t.p`, from `a`, a place
// in it, handing every part of it to `tieni`; returns the data with the
// cursor at the word's end.
template <typename Tieni> Testo tutta_la_parola(Testo t, const char* a, Tieni tieni)
{
    const Resto r = attraversa(t, a, fine_parola, tieni);
    tieni(r.t.p, r.termine);
    return {r.termine, r.t.fine};
}

// The same, noting the word in `s`.
Testo annota_parola(Testo t, const char* a, Scarto& s)
{
    return tutta_la_parola(t, a, [&s](const char* da, const char* q) { annota(s, da, q); });
}

// Sets the name to the `n` bytes at `da`, from which `coda` bytes can be
// loaded. Where the library lets the program write the string's bytes and
// set its length itself (C++23), a name of up to `coda` bytes, as nearly
// every one is, is copied as that many and cut to its length: no branch
// follows a length that no processor can guess on a list of names of many
// lengths, where std::string::assign took paths of its own for each. (The
// string holds `coda` bytes from the start, so nothing is allocated here.)
// Against assign, as a C++17 build does, on the realistic list it saved
// 0.66 of g++'s 0.83 mispredicted branches a person and 0.44 of libc++'s
// 0.51; g++'s assign took 1.44 times the CPU (1.08 on the benchmark's list,
// 1.30 on the bad one), libc++'s 1.16 (0.99, 1.14). A longer name is
// assigned apart, so that the copy of `coda` bytes stands alone: in the one
// resize_and_overwrite, clang++ made both copies one call to the C
// library's memcpy, 12 instructions a person more with libc++ (1.6.1; the
// forms tried and left out are in HACKING).
SEMPRE_INLINE void metti_nome(std::string& nome, const char* da, std::size_t n)
{
#if defined(__cpp_lib_string_resize_and_overwrite)
    if (n > coda) {
        nome.assign(da, n);
        return;
    }
    nome.resize_and_overwrite(coda, [da, n](char* a, std::size_t) {
        std::memcpy(a, da, coda);
        return n;
    });
#else
    nome.assign(da, n);
#endif
}

// How many bytes of [da, a) the name keeps after the `tenuti` it has.
std::size_t da_tenere(std::size_t tenuti, const char* da, const char* a)
{
    return std::min(static_cast<std::size_t>(a - da), tetto_nome - tenuti);
}

// The name runs to the end of the data: reads the rest of it.
DI_RADO Testo resto_del_nome(std::string& nome)
{
    const Testo t = riempi(in);
    return tutta_la_parola(t, t.p, [&nome](const char* da, const char* a) {
        nome.append(da, da_tenere(nome.size(), da, a));
    });
}

// Takes the word at hand as the name, keeping its first `tetto_nome`
// characters. False when a read error cuts it.
SEMPRE_INLINE bool leggi_nome(Testo& t, std::string& nome)
{
    const char* a = fine_parola(t.p, t.fine);
    metti_nome(nome, t.p, da_tenere(0, t.p, a));
    t.p = a;
    if (a != t.fine) {
        return true;
    }
    if (!in.esaurita) {
        t = resto_del_nome(nome);
    }
    return t.p != t.fine || !in.fallita;
}

// What the blanks before the word read for a number held, for the hint of
// its message: a line break, and any blank at all; those from `da`, in the
// data at hand, are not noted yet.
struct Spazi {
    const char* da;
    bool a_capo = false;
    bool presenti = false;
};

// Notes the blanks of `s` up to `a`.
Spazi nota(Spazi s, const char* a)
{
    const auto n = static_cast<std::size_t>(a - s.da);
    return {a, s.a_capo || std::memchr(s.da, '\n', n) != nullptr, s.presenti || n != 0};
}

// What the blanks before a name or a word after the end held, which no
// message asks.
constexpr auto ignora = [](const char*, const char*) {};

// The blanks run to the end of the data: reads on until a word starts, or
// the input ends, handing each block's blanks to `tieni`.
template <typename Tieni> DI_RADO Testo altri_spazi(Testo t, Tieni tieni)
{
    const Resto r = attraversa(
        t, t.fine, [](const char* a, const char*) { return dopo_spazi(a); }, tieni);
    return {r.termine, r.t.fine};
}

// Moves the cursor to the start of the next word, handing the blanks that
// run to the end of the data to `tieni`. False when there is none: the
// input has ended or cannot be read.
template <typename Tieni> SEMPRE_INLINE bool a_parola(Testo& t, Tieni tieni)
{
    t.p = dopo_spazi(t.p);
    if (t.p != t.fine) {
        return true;
    }
    if (!in.esaurita) {
        t = altri_spazi(t, tieni);
    }
    return t.p != t.fine;
}

// Asks `domanda` and moves the cursor to the start of the word that
// answers it. False when there is none, or standard output has failed and
// nobody sees the question (a write fails only where the buffer is written
// out: here, before a read, or before a message).
template <typename Tieni = decltype(ignora)>
SEMPRE_INLINE bool chiedi(std::string_view domanda, Testo& t, Tieni tieni = ignora)
{
    return scrivi(out, domanda) && a_parola(t, tieni);
}

// The dialogue's texts: its questions, its result and its messages, in one
// place for whoever edits their Italian. A message starts with the
// program's name (and, for a word of the input, the line on which it
// stands); then it says what is wrong, quoting the word it rejects, and
// ends with what to type instead.

constexpr std::string_view programma = "maggiorenni";
constexpr std::string_view domanda_nome = "Nome: ";
constexpr std::string_view risultato = "I maggiorenni sono = ";

// A message that quotes a word: its text before the word, and after it;
// where `coda` is not empty, a number follows (the age read, or a count),
// then `coda`.
struct Avviso {
    std::string_view prima;
    std::string_view dopo;
    std::string_view coda = {};
};

// Where the first word read for a question is most likely not a wrong
// answer to it, but something else the message says instead: for the age,
// the second word of a name, or an age in words, where it stood on the
// name's line and holds no digit; for the answer, a typo inside the age,
// where it stands right after the age's digits, with no blank between.
enum class Indizio { stessa_riga, attaccata };

// What a question asks, and its messages for a word that is not a whole
// number, or not one in 32 bits: as a plain wrong answer, and where its
// hint holds.
struct Domanda {
    std::string_view testo;
    Avviso non_intero;
    Avviso fuori;
    Indizio indizio;
    Avviso non_intero_indizio;
    Avviso fuori_indizio;
};

constexpr Avviso eta_fuori = {"eta' fuori dall'intervallo ammesso \"",
                              "\": inserire un numero tra -2147483648 e 2147483647"};
constexpr Domanda domanda_eta = {
    "Eta': ",
    {"eta' non valida \"", "\": inserire un numero intero"},
    eta_fuori,
    Indizio::stessa_riga,
    {"eta' non valida \"", "\": inserire l'eta' in cifre (il nome deve essere di una sola parola)"},
    eta_fuori}; // a number is never taken for a word of the name
constexpr Domanda domanda_fine = {
    "Elenco finito: 0=no, 1 = si ? ",
    {"risposta non valida \"", "\": inserire 0 per continuare o 1 per finire"},
    {"risposta fuori dall'intervallo ammesso \"", "\": inserire 0 per continuare o 1 per finire"},
    Indizio::attaccata,
    {"\"", "\" attaccato all'eta' non e' valido (eta' letta: ",
     "): inserire 0 per continuare o 1 per finire"},
    {"\"", "\" attaccato all'eta' e' fuori dall'intervallo ammesso (eta' letta: ",
     "): inserire 0 per continuare o 1 per finire"}};

constexpr Avviso nome_attaccato_avviso = {
    "\"", "\" attaccato alla risposta e' preso come nome della persona seguente (risposta "
          "letta: 0)"};
constexpr Avviso oltre_flusso = {"elenco finito prima di \"",
                                 "\": il resto dell'input e' stato ignorato (per continuare "
                                 "l'elenco bisognava rispondere 0)"};
constexpr Avviso oltre_file = {"elenco finito prima di \"",
                               "\": il resto del file e' rimasto da leggere (per continuare "
                               "l'elenco bisognava rispondere 0)"};
constexpr std::string_view input_terminato = "input terminato prima della fine dell'elenco";
constexpr std::string_view guasto_lettura = "errore di lettura dallo standard input";
constexpr std::string_view guasto_scrittura = "errore di scrittura sullo standard output";
constexpr std::string_view guasto_posizione =
    "errore nel riposizionare lo standard input alla fine dell'elenco";
constexpr std::string_view errore_di_sistema = "errore di sistema ";
constexpr std::string_view utf16 =
    "l'input sembra in UTF-16: convertirlo prima con iconv -f UTF-16 -t UTF-8";
constexpr Avviso argomento_ignorato = {"argomento ignorato \"",
                                       "\": l'elenco si legge dallo standard input (per un file: "
                                       "maggiorenni < FILE)"};
constexpr Avviso argomenti_ignorati = {
    "argomenti ignorati, il primo \"", "\" di ",
    ": l'elenco si legge dallo standard input (per un file: maggiorenni < FILE)"};

// What a failed read or write met, in the program's own words: the C
// library's are English in the C locale, and the program writes the same
// bytes whatever the locale. Empty for an error of no word of its own.
std::string_view causa(int errore)
{
    switch (errore) {
    case EIO:
        return "errore di input/output";
    case EISDIR:
        return "e' una directory";
    case EBADF:
        return "descrittore di file non valido";
    case EINVAL:
        return "argomento non valido";
    case ENXIO:
        return "dispositivo o indirizzo inesistente";
    case ECONNRESET:
        return "connessione chiusa dall'altro capo";
    case ETIMEDOUT:
        return "tempo di attesa scaduto";
    case ENOSPC:
        return "spazio esaurito sul dispositivo";
#ifdef EDQUOT
    case EDQUOT:
        return "quota del disco superata";
#endif
    case EFBIG:
        return "file troppo grande";
    case EPIPE:
        return "pipe chiusa dal lettore";
    case EROFS:
        return "file system in sola lettura";
    case EACCES:
        return "permesso negato";
    case EAGAIN:
        return "risorsa temporaneamente non disponibile";
    case EOVERFLOW:
        return "valore troppo grande per il tipo di dato";
    case fuori_posto:
        return "posizione diversa da quella richiesta";
    default:
        return {};
    }
}

// Puts the decimal digits of `valore` in the buffer of `u`.
void scrivi_numero(Uscita& u, std::int64_t valore)
{
    std::array<char, 24> testo{};
    const char* dopo = std::to_chars(testo.data(), testo.data() + testo.size(), valore).ptr;
    (void)scrivi(u, std::string_view(testo.data(), static_cast<std::size_t>(dopo - testo.data())));
}

// Starts a message on a line of its own, with the program's name and,
// where `riga` is not 0 and no person sees the input, the line on which
// the word it speaks of stands, as `maggiorenni:-:537: ` (`-` for standard
// input).
void messaggio(std::uint64_t riga = 0)
{
    a_inizio_riga(err);
    (void)scrivi(err, programma);
    if (riga != 0 && !in.terminale) {
        (void)scrivi(err, ":-:");
        scrivi_numero(err, static_cast<std::int64_t>(riga));
    }
    (void)scrivi(err, ": ");
}

// Ends the message with `testo` and a line break, and writes it out where
// it meets standard output; elsewhere it goes out with standard output.
void avvisa(std::string_view testo)
{
    (void)scrivi(err, testo);
    (void)scrivi(err, "\n");
    if (out.dietro == nullptr) {
        (void)svuota(err);
    }
}

// Whether the input looks like a list saved as UTF-16, which the program
// does not read: it starts with UTF-16's byte-order mark, or its first word
// has a NUL byte after each ASCII letter (or before it, big-endian).
bool sembra_utf16()
{
    const auto lettera = [](unsigned c) { return (c | 0x20U) >= 'a' && (c | 0x20U) <= 'z'; };
    const unsigned b0 = static_cast<unsigned char>(in.primi[0]);
    const unsigned b1 = static_cast<unsigned char>(in.primi[1]);
    const unsigned b2 = static_cast<unsigned char>(in.primi[2]);
    const unsigned b3 = static_cast<unsigned char>(in.primi[3]);
    if (in.quanti_primi >= 2 && ((b0 == 0xffU && b1 == 0xfeU) || (b0 == 0xfeU && b1 == 0xffU))) {
        return true;
    }
    return in.quanti_primi == in.primi.size() &&
           ((lettera(b0) && b1 == 0 && lettera(b2) && b3 == 0) ||
            (b0 == 0 && lettera(b1) && b2 == 0 && lettera(b3)));
}

// Whether a message may be written now, after the questions before it,
// the last of which, the one it speaks of, is `domanda` bytes long: where
// it meets standard output, they are written out first, and the message
// goes where its question reached it, even in part; elsewhere it waits
// behind them, noted so that the same holds where they fail. The first
// message of a run that looks like UTF-16 comes after the one that says so.
// False where standard output had failed before: the dialogue stopped for
// it.
bool dopo_le_domande(std::size_t domanda)
{
    if (out.fallita) {
        return false;
    }
    const std::uint64_t inizio =
        out.scritti + static_cast<std::uint64_t>(out.p - out.buffer) - domanda;
    if (out.dietro == nullptr) {
        if (!svuota(out) && inizio >= out.scritti) {
            return false;
        }
    } else {
        // Room for every message the buffer holds, which is written out
        // when full.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-constant-array-index)
        err.attese->voci[err.attese->quante++] = {inizio,
                                                  static_cast<std::size_t>(err.p - err.buffer)};
    }
    if (!in.utf16_detto && sembra_utf16()) {
        in.utf16_detto = true;
        messaggio();
        avvisa(utf16);
    }
    return true;
}

void mostra(const Scarto& visto);

// Writes the message `a` of the word `visto`; `numero`, the number it notes.
void avvisa_parola(const Avviso& a, const Scarto& visto, int numero = 0)
{
    messaggio(visto.riga);
    (void)scrivi(err, a.prima);
    mostra(visto);
    if (a.coda.empty()) {
        avvisa(a.dopo);
        return;
    }
    (void)scrivi(err, a.dopo);
    scrivi_numero(err, numero);
    avvisa(a.coda);
}

// Drops the word that the number `n` read at `t.p` began, whose number part
// ends at `a` (`visto` holds the parts of the word that the data let go),
// with its message. False when a read error cuts it, or standard output
// has failed, when no message is written. `prima_parola`: the first word
// read for the question, of which the question's hint may hold, with what
// the blanks before it held. `eta`: the age, which a typo after it left as
// its digits.
bool scarta(const Domanda& d, const Numero& n, Testo& t, const char* a, bool prima_parola,
            Spazi spazi, int eta, Scarto& visto)
{
    visto.riga = riga(in, t.p); // the word's start, or where it goes on: it holds no line break
    t = annota_parola(t, a, visto);
    const bool indizio = prima_parola && (d.indizio == Indizio::stessa_riga
                                              ? !spazi.a_capo && !n.con_cifre && !visto.con_cifre
                                              : !spazi.presenti);
    if ((t.p == t.fine && in.fallita) || !dopo_le_domande(d.testo.size())) {
        return false;
    }
    avvisa_parola(n.con_cifre ? (indizio ? d.fuori_indizio : d.fuori)
                              : (indizio ? d.non_intero_indizio : d.non_intero),
                  visto, eta);
    return !out.fallita;
}

// What became of a number that was not a whole one at hand.
enum class Esito { letto, scartato, fermo };

struct Numero_letto {
    Testo t;
    Esito esito;
    int valore;
};

// The number `n` at `t.p`, read up to `a`, is not a whole number at hand:
// reads on where it runs to the end of the data; takes it where it then
// is one, else drops its word with a message. `spazi`: the blanks before
// it. Handed the cursor by value and returning it, so that the dialogue's
// own stays in registers: handed it by reference (this signature's `Testo&
// t`), a person cost g++ 13.0 instructions more on either list and libc++
// 2.8, with the same mispredictions, and the CPU showed 0.97 to 1.01 times
// (1.7.0, as at the top).
DI_RADO Numero_letto numero_lento(const Domanda& d, Numero n, Testo t, const char* a,
                                  bool prima_parola, Spazi spazi, int eta)
{
    spazi = nota(spazi, t.p); // before the data goes
    Scarto visto;
    if (a == t.fine && !in.esaurita) {
        const Resto r = attraversa(
            t, a, [&n](const char* q, const char*) { return leggi_cifre(n, q); },
            [&visto](const char* da, const char* q) { annota(visto, da, q); });
        t = r.t;
        a = r.termine;
    }
    if (a == t.fine && in.fallita) {
        return {t, Esito::fermo, 0}; // cut by a read error
    }
    if (int valore = 0; intero(n, valore)) {
        return {{a, t.fine}, Esito::letto, valore};
    }
    if (!scarta(d, n, t, a, prima_parola, spazi, eta, visto)) {
        return {t, Esito::fermo, 0};
    }
    return {t, Esito::scartato, 0};
}

// Asks `d` until a whole number is typed, and tells whether one was. A word
// that is not one is dropped with a message, noted in `scartata`, and the
// question asked again. `eta`: the age, when `d` asks for the answer.
SEMPRE_INLINE bool leggi_intero(const Domanda& d, int& valore, bool& scartata, Testo& t,
                                int eta = 0)
{
    for (bool prima_parola = true;; prima_parola = false) {
        Spazi spazi{t.p};
        if (!chiedi(d.testo, t, [&spazi](const char*, const char* a) {
                spazi = nota(spazi, a);
                spazi.da = in.buffer; // where they go on after the refill
            })) {
            return false;
        }
        Numero n;
        const char* a = numero(t.p, n);
        // A whole number at hand is the one case the dialogue's loop
        // keeps; any other goes out of it. With every number through
        // numero_lento, a person cost g++ 502 instructions instead of 150
        // and 1.92 times the CPU on the benchmark's list (libc++ 480
        // instead of 252, 1.72 times), and about as much on the others.
        if (a != t.fine && intero(n, valore)) {
            t.p = a;
            return true;
        }
        const Numero_letto letto = numero_lento(d, n, t, a, prima_parola, spazi, eta);
        t = letto.t;
        if (letto.esito == Esito::letto) {
            valore = letto.valore;
            return true;
        }
        if (letto.esito == Esito::fermo) {
            return false;
        }
        scartata = true;
    }
}

// The data after a name read, and whether one was.
struct Nome {
    Testo t;
    bool letto;
};

// Reads the name that stands glued to the answer 0 before it at `t`, as
// any other, and tells it before its question is asked: the person who
// typed it sees where the name went. Not read when a read error cuts it, or
// standard output has failed. Handed the cursor by value and returning
// it, so that the dialogue's own stays in registers.
DI_RADO Nome nome_attaccato(Testo t, std::string& nome)
{
    Scarto visto;
    visto.riga = riga(in, t.p);
    if (!leggi_nome(t, nome) || !dopo_le_domande(domanda_fine.testo.size())) {
        return {t, false};
    }
    annota(visto, nome.data(), nome.data() + nome.size());
    avvisa_parola(nome_attaccato_avviso, visto);
    return {t, scrivi(out, domanda_nome)};
}

// Asks for the name and reads it. Where it stands right after the digits
// of the answer before it, with no blank between, it is told before its
// question: with the test, g++ runs 3 instructions a person fewer (its
// loop laid out otherwise) and libc++ 3 more, and interleaved rounds show
// 1.00 times the CPU on every list with both. False when there is none.
SEMPRE_INLINE bool chiedi_nome(Testo& t, std::string& nome)
{
    if (!spazio(*t.p) && t.p != t.fine) {
        const Nome letto = nome_attaccato(t, nome);
        t = letto.t;
        return letto.letto;
    }
    return chiedi(domanda_nome, t) && leggi_nome(t, nome);
}

// Once the list is finished at `t`: whether the input goes on with another
// word, which is noted in `visto` for its message, since nothing after the
// end is taken. Only what can be read without waiting is looked at: of a
// regular file the blanks up to the next word, of a pipe, a socket or a
// terminal what is ready now, so that a client that keeps its end open,
// waiting for the result, gets it at once; and of the word no more than
// its message shows, so that a word of gigabytes costs one block.
DI_RADO bool oltre_la_fine(Testo t, Scarto& visto)
{
    in.dopo_la_fine = true;
    if (!a_parola(t, ignora)) {
        return false;
    }
    visto.riga = riga(in, t.p);
    const Resto r = attraversa(
        t, t.p,
        [&visto](const char* a, const char* limite) {
            const char* q = fine_parola(a, limite);
            const auto posto = visto.testa.size() - static_cast<std::size_t>(visto.lunghezza);
            return static_cast<std::size_t>(q - a) > posto ? a + posto : q;
        },
        [&visto](const char* da, const char* a) { annota(visto, da, a); });
    annota(visto, r.t.p, r.termine);
    // Cut by the bound, by what had arrived, or by a failed read.
    visto.troncato = r.termine == r.t.fine && (in.interrotta || in.fallita);
    return true;
}

// The length of the UTF-8 sequence at the start of `s` if it is well formed
// and stands for a character from U+00A0 on, with the character; else 0.
// Where `s` ends inside a sequence well formed so far, its length all the
// same, larger than `s`, and no character.
std::size_t utf8(std::string_view s, char32_t& carattere)
{
    const auto byte = [&s](std::size_t i) {
        return i < s.size() ? static_cast<unsigned char>(s[i]) : 0U;
    };
    const unsigned iniziale = byte(0);
    // The second byte's range, from the first (Unicode's table of
    // well-formed sequences); a C1 control, U+0080 to U+009F, is left out.
    unsigned minimo = 0x80;
    unsigned massimo = 0xbf;
    std::size_t lunghezza = 0;
    if (iniziale == 0xc2) {
        minimo = 0xa0;
        lunghezza = 2;
    } else if (iniziale >= 0xc3 && iniziale <= 0xdf) {
        lunghezza = 2;
    } else if (iniziale >= 0xe0 && iniziale <= 0xef) {
        minimo = iniziale == 0xe0 ? 0xa0 : 0x80;
        massimo = iniziale == 0xed ? 0x9f : 0xbf;
        lunghezza = 3;
    } else if (iniziale >= 0xf0 && iniziale <= 0xf4) {
        minimo = iniziale == 0xf0 ? 0x90 : 0x80;
        massimo = iniziale == 0xf4 ? 0x8f : 0xbf;
        lunghezza = 4;
    } else {
        return 0;
    }
    carattere = iniziale & (0x7fU >> lunghezza);
    for (std::size_t i = 1; i < lunghezza; ++i) {
        if (i == s.size()) {
            return lunghezza;
        }
        if (byte(i) < minimo || byte(i) > massimo) {
            return 0;
        }
        minimo = 0x80;
        massimo = 0xbf;
        carattere = carattere << 6U | (byte(i) & 0x3fU);
    }
    return lunghezza;
}

struct Intervallo {
    char32_t dal;
    char32_t al; // cppcheck-suppress unusedStructMember ; read by tra()
};

// BEGIN invisibili
// Written by tools/invisibili.py from Unicode 14.0.0; ignorables of 15.0.0; do not edit.
// clang-format off
// NOLINTBEGIN(readability-function-size)
// Characters that show nothing or change how others show: format
// characters, separators but the ASCII space, private use, surrogates,
// noncharacters and the default ignorable code points.
constexpr std::array<Intervallo, 44> invisibili = {{
    {0x00a0, 0x00a0}, {0x00ad, 0x00ad}, {0x034f, 0x034f}, {0x0600, 0x0605}, {0x061c, 0x061c},
    {0x06dd, 0x06dd}, {0x070f, 0x070f}, {0x0890, 0x0891}, {0x08e2, 0x08e2}, {0x115f, 0x1160},
    {0x1680, 0x1680}, {0x17b4, 0x17b5}, {0x180b, 0x180f}, {0x2000, 0x200f}, {0x2028, 0x202f},
    {0x205f, 0x206f}, {0x3000, 0x3000}, {0x3164, 0x3164}, {0xd800, 0xf8ff}, {0xfdd0, 0xfdef},
    {0xfe00, 0xfe0f}, {0xfeff, 0xfeff}, {0xffa0, 0xffa0}, {0xfff0, 0xfffb}, {0xfffe, 0xffff},
    {0x110bd, 0x110bd}, {0x110cd, 0x110cd}, {0x13430, 0x13438}, {0x1bca0, 0x1bca3},
    {0x1d173, 0x1d17a}, {0x1fffe, 0x1ffff}, {0x2fffe, 0x2ffff}, {0x3fffe, 0x3ffff},
    {0x4fffe, 0x4ffff}, {0x5fffe, 0x5ffff}, {0x6fffe, 0x6ffff}, {0x7fffe, 0x7ffff},
    {0x8fffe, 0x8ffff}, {0x9fffe, 0x9ffff}, {0xafffe, 0xaffff}, {0xbfffe, 0xbffff},
    {0xcfffe, 0xcffff}, {0xdfffe, 0xe0fff}, {0xefffe, 0x10ffff},
}};

// Combining marks, which would sit on the quote before them.
constexpr std::array<Intervallo, 299> segni = {{
    {0x0300, 0x036f}, {0x0483, 0x0489}, {0x0591, 0x05bd}, {0x05bf, 0x05bf}, {0x05c1, 0x05c2},
    {0x05c4, 0x05c5}, {0x05c7, 0x05c7}, {0x0610, 0x061a}, {0x064b, 0x065f}, {0x0670, 0x0670},
    {0x06d6, 0x06dc}, {0x06df, 0x06e4}, {0x06e7, 0x06e8}, {0x06ea, 0x06ed}, {0x0711, 0x0711},
    {0x0730, 0x074a}, {0x07a6, 0x07b0}, {0x07eb, 0x07f3}, {0x07fd, 0x07fd}, {0x0816, 0x0819},
    {0x081b, 0x0823}, {0x0825, 0x0827}, {0x0829, 0x082d}, {0x0859, 0x085b}, {0x0898, 0x089f},
    {0x08ca, 0x08e1}, {0x08e3, 0x0903}, {0x093a, 0x093c}, {0x093e, 0x094f}, {0x0951, 0x0957},
    {0x0962, 0x0963}, {0x0981, 0x0983}, {0x09bc, 0x09bc}, {0x09be, 0x09c4}, {0x09c7, 0x09c8},
    {0x09cb, 0x09cd}, {0x09d7, 0x09d7}, {0x09e2, 0x09e3}, {0x09fe, 0x09fe}, {0x0a01, 0x0a03},
    {0x0a3c, 0x0a3c}, {0x0a3e, 0x0a42}, {0x0a47, 0x0a48}, {0x0a4b, 0x0a4d}, {0x0a51, 0x0a51},
    {0x0a70, 0x0a71}, {0x0a75, 0x0a75}, {0x0a81, 0x0a83}, {0x0abc, 0x0abc}, {0x0abe, 0x0ac5},
    {0x0ac7, 0x0ac9}, {0x0acb, 0x0acd}, {0x0ae2, 0x0ae3}, {0x0afa, 0x0aff}, {0x0b01, 0x0b03},
    {0x0b3c, 0x0b3c}, {0x0b3e, 0x0b44}, {0x0b47, 0x0b48}, {0x0b4b, 0x0b4d}, {0x0b55, 0x0b57},
    {0x0b62, 0x0b63}, {0x0b82, 0x0b82}, {0x0bbe, 0x0bc2}, {0x0bc6, 0x0bc8}, {0x0bca, 0x0bcd},
    {0x0bd7, 0x0bd7}, {0x0c00, 0x0c04}, {0x0c3c, 0x0c3c}, {0x0c3e, 0x0c44}, {0x0c46, 0x0c48},
    {0x0c4a, 0x0c4d}, {0x0c55, 0x0c56}, {0x0c62, 0x0c63}, {0x0c81, 0x0c83}, {0x0cbc, 0x0cbc},
    {0x0cbe, 0x0cc4}, {0x0cc6, 0x0cc8}, {0x0cca, 0x0ccd}, {0x0cd5, 0x0cd6}, {0x0ce2, 0x0ce3},
    {0x0d00, 0x0d03}, {0x0d3b, 0x0d3c}, {0x0d3e, 0x0d44}, {0x0d46, 0x0d48}, {0x0d4a, 0x0d4d},
    {0x0d57, 0x0d57}, {0x0d62, 0x0d63}, {0x0d81, 0x0d83}, {0x0dca, 0x0dca}, {0x0dcf, 0x0dd4},
    {0x0dd6, 0x0dd6}, {0x0dd8, 0x0ddf}, {0x0df2, 0x0df3}, {0x0e31, 0x0e31}, {0x0e34, 0x0e3a},
    {0x0e47, 0x0e4e}, {0x0eb1, 0x0eb1}, {0x0eb4, 0x0ebc}, {0x0ec8, 0x0ecd}, {0x0f18, 0x0f19},
    {0x0f35, 0x0f35}, {0x0f37, 0x0f37}, {0x0f39, 0x0f39}, {0x0f3e, 0x0f3f}, {0x0f71, 0x0f84},
    {0x0f86, 0x0f87}, {0x0f8d, 0x0f97}, {0x0f99, 0x0fbc}, {0x0fc6, 0x0fc6}, {0x102b, 0x103e},
    {0x1056, 0x1059}, {0x105e, 0x1060}, {0x1062, 0x1064}, {0x1067, 0x106d}, {0x1071, 0x1074},
    {0x1082, 0x108d}, {0x108f, 0x108f}, {0x109a, 0x109d}, {0x135d, 0x135f}, {0x1712, 0x1715},
    {0x1732, 0x1734}, {0x1752, 0x1753}, {0x1772, 0x1773}, {0x17b4, 0x17d3}, {0x17dd, 0x17dd},
    {0x180b, 0x180d}, {0x180f, 0x180f}, {0x1885, 0x1886}, {0x18a9, 0x18a9}, {0x1920, 0x192b},
    {0x1930, 0x193b}, {0x1a17, 0x1a1b}, {0x1a55, 0x1a5e}, {0x1a60, 0x1a7c}, {0x1a7f, 0x1a7f},
    {0x1ab0, 0x1ace}, {0x1b00, 0x1b04}, {0x1b34, 0x1b44}, {0x1b6b, 0x1b73}, {0x1b80, 0x1b82},
    {0x1ba1, 0x1bad}, {0x1be6, 0x1bf3}, {0x1c24, 0x1c37}, {0x1cd0, 0x1cd2}, {0x1cd4, 0x1ce8},
    {0x1ced, 0x1ced}, {0x1cf4, 0x1cf4}, {0x1cf7, 0x1cf9}, {0x1dc0, 0x1dff}, {0x20d0, 0x20f0},
    {0x2cef, 0x2cf1}, {0x2d7f, 0x2d7f}, {0x2de0, 0x2dff}, {0x302a, 0x302f}, {0x3099, 0x309a},
    {0xa66f, 0xa672}, {0xa674, 0xa67d}, {0xa69e, 0xa69f}, {0xa6f0, 0xa6f1}, {0xa802, 0xa802},
    {0xa806, 0xa806}, {0xa80b, 0xa80b}, {0xa823, 0xa827}, {0xa82c, 0xa82c}, {0xa880, 0xa881},
    {0xa8b4, 0xa8c5}, {0xa8e0, 0xa8f1}, {0xa8ff, 0xa8ff}, {0xa926, 0xa92d}, {0xa947, 0xa953},
    {0xa980, 0xa983}, {0xa9b3, 0xa9c0}, {0xa9e5, 0xa9e5}, {0xaa29, 0xaa36}, {0xaa43, 0xaa43},
    {0xaa4c, 0xaa4d}, {0xaa7b, 0xaa7d}, {0xaab0, 0xaab0}, {0xaab2, 0xaab4}, {0xaab7, 0xaab8},
    {0xaabe, 0xaabf}, {0xaac1, 0xaac1}, {0xaaeb, 0xaaef}, {0xaaf5, 0xaaf6}, {0xabe3, 0xabea},
    {0xabec, 0xabed}, {0xfb1e, 0xfb1e}, {0xfe00, 0xfe0f}, {0xfe20, 0xfe2f}, {0x101fd, 0x101fd},
    {0x102e0, 0x102e0}, {0x10376, 0x1037a}, {0x10a01, 0x10a03}, {0x10a05, 0x10a06},
    {0x10a0c, 0x10a0f}, {0x10a38, 0x10a3a}, {0x10a3f, 0x10a3f}, {0x10ae5, 0x10ae6},
    {0x10d24, 0x10d27}, {0x10eab, 0x10eac}, {0x10f46, 0x10f50}, {0x10f82, 0x10f85},
    {0x11000, 0x11002}, {0x11038, 0x11046}, {0x11070, 0x11070}, {0x11073, 0x11074},
    {0x1107f, 0x11082}, {0x110b0, 0x110ba}, {0x110c2, 0x110c2}, {0x11100, 0x11102},
    {0x11127, 0x11134}, {0x11145, 0x11146}, {0x11173, 0x11173}, {0x11180, 0x11182},
    {0x111b3, 0x111c0}, {0x111c9, 0x111cc}, {0x111ce, 0x111cf}, {0x1122c, 0x11237},
    {0x1123e, 0x1123e}, {0x112df, 0x112ea}, {0x11300, 0x11303}, {0x1133b, 0x1133c},
    {0x1133e, 0x11344}, {0x11347, 0x11348}, {0x1134b, 0x1134d}, {0x11357, 0x11357},
    {0x11362, 0x11363}, {0x11366, 0x1136c}, {0x11370, 0x11374}, {0x11435, 0x11446},
    {0x1145e, 0x1145e}, {0x114b0, 0x114c3}, {0x115af, 0x115b5}, {0x115b8, 0x115c0},
    {0x115dc, 0x115dd}, {0x11630, 0x11640}, {0x116ab, 0x116b7}, {0x1171d, 0x1172b},
    {0x1182c, 0x1183a}, {0x11930, 0x11935}, {0x11937, 0x11938}, {0x1193b, 0x1193e},
    {0x11940, 0x11940}, {0x11942, 0x11943}, {0x119d1, 0x119d7}, {0x119da, 0x119e0},
    {0x119e4, 0x119e4}, {0x11a01, 0x11a0a}, {0x11a33, 0x11a39}, {0x11a3b, 0x11a3e},
    {0x11a47, 0x11a47}, {0x11a51, 0x11a5b}, {0x11a8a, 0x11a99}, {0x11c2f, 0x11c36},
    {0x11c38, 0x11c3f}, {0x11c92, 0x11ca7}, {0x11ca9, 0x11cb6}, {0x11d31, 0x11d36},
    {0x11d3a, 0x11d3a}, {0x11d3c, 0x11d3d}, {0x11d3f, 0x11d45}, {0x11d47, 0x11d47},
    {0x11d8a, 0x11d8e}, {0x11d90, 0x11d91}, {0x11d93, 0x11d97}, {0x11ef3, 0x11ef6},
    {0x16af0, 0x16af4}, {0x16b30, 0x16b36}, {0x16f4f, 0x16f4f}, {0x16f51, 0x16f87},
    {0x16f8f, 0x16f92}, {0x16fe4, 0x16fe4}, {0x16ff0, 0x16ff1}, {0x1bc9d, 0x1bc9e},
    {0x1cf00, 0x1cf2d}, {0x1cf30, 0x1cf46}, {0x1d165, 0x1d169}, {0x1d16d, 0x1d172},
    {0x1d17b, 0x1d182}, {0x1d185, 0x1d18b}, {0x1d1aa, 0x1d1ad}, {0x1d242, 0x1d244},
    {0x1da00, 0x1da36}, {0x1da3b, 0x1da6c}, {0x1da75, 0x1da75}, {0x1da84, 0x1da84},
    {0x1da9b, 0x1da9f}, {0x1daa1, 0x1daaf}, {0x1e000, 0x1e006}, {0x1e008, 0x1e018},
    {0x1e01b, 0x1e021}, {0x1e023, 0x1e024}, {0x1e026, 0x1e02a}, {0x1e130, 0x1e136},
    {0x1e2ae, 0x1e2ae}, {0x1e2ec, 0x1e2ef}, {0x1e8d0, 0x1e8d6}, {0x1e944, 0x1e94a},
    {0xe0100, 0xe01ef},
}};
// NOLINTEND(readability-function-size)
// clang-format on
// END invisibili

template <std::size_t N> bool tra(const std::array<Intervallo, N>& tabella, char32_t c)
{
    const auto dopo = std::upper_bound(tabella.begin(), tabella.end(), c,
                                       [](char32_t x, const Intervallo& i) { return x < i.dal; });
    return dopo != tabella.begin() && c <= std::prev(dopo)->al;
}

// Puts `valore` in `quante` hexadecimal digits, after `prima`.
void esadecimale(std::string_view prima, unsigned long valore, int quante)
{
    constexpr std::string_view esadecimali = "0123456789abcdef";
    (void)scrivi(err, prima);
    for (int i = quante - 1; i >= 0; --i) {
        scrivi_carattere(err, esadecimali[(valore >> (4U * static_cast<unsigned>(i))) & 0xfU]);
    }
}

// Writes `carattere`, whose UTF-8 is `byte`, as it is, or as its escape
// where it shows nothing or changes how others show. `all_inizio`: it
// starts the word.
void mostra_carattere(char32_t carattere, std::string_view byte, bool all_inizio)
{
    if (tra(invisibili, carattere) || (all_inizio && tra(segni, carattere))) {
        const bool corto = carattere <= 0xffff;
        esadecimale(corto ? "\\u" : "\\U", carattere, corto ? 4 : 8);
    } else {
        (void)scrivi(err, byte);
    }
}

// Writes the dropped word so that no byte of it can drive a terminal and
// nothing in it hides: printable ASCII and visible characters from U+00A0
// on as they are, a double quote and a backslash after a backslash, a
// character that shows nothing or changes how others show as \uXXXX or
// \UXXXXXXXX, every other byte as \xHH. A word longer than `mostrati` bytes
// is cut there, never inside a character, and ends in "..."; so does one
// that goes on past what was read of it, before a character it cuts.
void mostra(const Scarto& visto)
{
    const std::string_view testa(
        visto.testa.data(),
        static_cast<std::size_t>(std::min<std::uint64_t>(visto.lunghezza, visto.testa.size())));
    const auto limite =
        static_cast<std::size_t>(std::min<std::uint64_t>(visto.lunghezza, mostrati));
    std::size_t i = 0;
    while (i < limite) {
        const std::string_view resto(testa.data() + i, testa.size() - i); // i < limite
        const char c = resto.front();
        char32_t carattere = 0;
        const std::size_t n = utf8(resto, carattere);
        if (c >= ' ' && c <= '~') {
            if (c == '"' || c == '\\') {
                scrivi_carattere(err, '\\');
            }
            scrivi_carattere(err, c);
            ++i;
        } else if (n != 0 && n <= resto.size()) {
            if (i + n > limite) {
                break; // a character cut at the limit
            }
            mostra_carattere(carattere, resto.substr(0, n), i == 0);
            i += n;
        } else if (n != 0 && visto.troncato) {
            break; // a character cut where the reading stopped
        } else {
            esadecimale("\\x", static_cast<unsigned char>(c), 2);
            ++i;
        }
    }
    if (visto.lunghezza > mostrati || visto.troncato) {
        (void)scrivi(err, "...");
    }
}

// Writes the message `testo` for a failed read or write, with what it met:
// `errore`, its errno, or 0 where the call moved nothing and said no more.
void avvisa_guasto(std::string_view testo, int errore)
{
    messaggio();
    (void)scrivi(err, testo);
    if (errore != 0) {
        (void)scrivi(err, ": ");
        const std::string_view detto = causa(errore);
        if (detto.empty()) {
            (void)scrivi(err, errore_di_sistema);
            scrivi_numero(err, errore);
        } else {
            (void)scrivi(err, detto);
        }
    }
    avvisa("");
}

// Arguments are ignored: a person who named a file, or asked for help, is
// told so before the first question, with how to give the list, the first
// argument quoted as a word of the input.
void avvisa_argomenti(int argc, char** argv)
{
    if (argc < 2) {
        return;
    }
    const char* primo = argv[1]; // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    Scarto visto;
    annota(visto, primo, primo + std::strlen(primo));
    avvisa_parola(argc == 2 ? argomento_ignorato : argomenti_ignorati, visto, argc - 1);
    (void)svuota(err);
}

// Whether the input ended, unfinished, where only the first question had
// been asked: it held no word at all, which a script's loop over several
// lists reaches at their end.
bool senza_parole(bool finito)
{
    return !finito && !in.fallita &&
           out.scritti + static_cast<std::uint64_t>(out.p - out.buffer) == domanda_nome.size();
}

// Once the list is finished at `t`: looks past its end, and leaves a file
// to its next reader just past the answer's last digit, as if nothing after
// it had been read: where the run began in it, and the bytes read since up
// to `t.p`. Then tells of a word after the end, saying whether the rest of
// the file was left, and of a file that could not be. False where that
// last could not be done.
bool fine_elenco(Testo t)
{
    const bool file = in.inizio >= 0 || in.posizione_ignota != 0;
    const std::int64_t dove =
        in.inizio + static_cast<std::int64_t>(in.letti) + (t.p - in.buffer); // before the look
    Scarto visto;
    const bool oltre = oltre_la_fine(t, visto);
    int errore = 0;
    if (file) {
        errore = in.inizio >= 0 ? riposiziona(in.fd, dove) : in.posizione_ignota;
    }
    if (oltre && dopo_le_domande(domanda_fine.testo.size())) {
        avvisa_parola(file && errore == 0 ? oltre_file : oltre_flusso, visto);
    }
    if (errore != 0 && dopo_le_domande(domanda_fine.testo.size())) {
        avvisa_guasto(guasto_posizione, errore);
    }
    return errore == 0;
}
} // namespace

int main(int argc, char** argv)
{
    std::string nome;
    nome.reserve(coda);
    int eta = 0;
    int risp = 0;
    std::int64_t conta = 0; // a pipe can bring more than 2^31 persons
    bool finito = false;
    bool scartata = false; // a word was dropped on the way

    // The question at which the input ended, which its message speaks of.
    std::string_view chiesta = domanda_nome;

    prepara();
    avvisa_argomenti(argc, argv);
    Testo t{in.buffer, in.fine};
    do {
        if (!chiedi_nome(t, nome)) {
            break;
        }

        if (!leggi_intero(domanda_eta, eta, scartata, t)) {
            chiesta = domanda_eta.testo;
            break;
        }
        if (eta > 17) {
            ++conta;
        }

        if (!leggi_intero(domanda_fine, risp, scartata, t, eta)) {
            chiesta = domanda_fine.testo;
            break;
        }
        finito = risp != 0;
    } while (!finito);
    const bool riposizionato = !finito || fine_elenco(t);
    const bool vuoto = senza_parole(finito);

    // The questions asked are out before the message, which is not written
    // once they could not be.
    if (!finito && dopo_le_domande(chiesta.size())) {
        if (in.fallita) {
            avvisa_guasto(guasto_lettura, in.errore);
        } else {
            messaggio();
            avvisa(input_terminato);
        }
    }
    // Every message is out before the result line, wherever it goes.
    if (err.p != err.buffer) {
        (void)svuota(out);
    }
    a_inizio_riga(out);
    (void)scrivi(out, risultato);
    scrivi_numero(out, conta);
    (void)scrivi(out, "\n");
    const bool scritto = svuota(out);
    if (!scritto || !chiudi(out.fd)) {
        // The failed write's errno, or the close's; the one message that
        // goes out once standard output has failed.
        avvisa_guasto(guasto_scrittura, scritto ? errno : out.errore);
        (void)svuota(err);
        return 1;
    }
    if (!finito || !riposizionato) {
        return vuoto ? 3 : 1;
    }
    return scartata ? 2 : 0;
}
