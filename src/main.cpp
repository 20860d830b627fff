// maggiorenni: asks for each person's name and age, then writes how many of
// them are 18 or older.
//
// Standard input and output go through stream buffers of the program's own,
// straight over the descriptors: every library then reads, flushes and fails
// in the same way, a failed read or write is remembered rather than thrown,
// and bulk input costs one system call per block each way.

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <streambuf>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The few helpers that run for every word of a long list are taken into the
// dialogue's loop even where the compiler's own measure would not, and the
// paths for a word split between two blocks of input are kept out of it.
// Both are hints the standard has no words for.
#if defined(__GNUC__) || defined(__clang__)
#define SEMPRE __attribute__((always_inline))   // NOLINT(cppcoreguidelines-macro-usage)
#define DI_RADO __attribute__((noinline, cold)) // NOLINT(cppcoreguidelines-macro-usage)
#else
#define SEMPRE
#define DI_RADO
#endif
#define SEMPRE_INLINE inline SEMPRE // NOLINT(cppcoreguidelines-macro-usage)

namespace {

constexpr int fine = std::char_traits<char>::eof();
constexpr std::size_t blocco = std::size_t{64} << 10U;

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

// After a call on `fd` failed: waits until `fd` is ready to be read or
// written, when the failure only said that it was not yet (a descriptor
// left non-blocking by the parent). False when the failure is real, or the
// wait fails.
bool attendi(int fd, bool scrittura)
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
    pollfd attesa{fd, static_cast<short>(scrittura ? POLLOUT : POLLIN), 0};
    int pronti = 0;
    while ((pronti = poll(&attesa, 1, -1)) < 0 && errno == EINTR) {
    }
    return pronti > 0;
#endif
}

// Whether `a` and `b` are the same terminal, where a person sees both.
bool stesso_terminale(int a, int b)
{
#ifdef _WIN32
    (void)a;
    (void)b;
    return false;
#else
    struct stat sa {};
    struct stat sb {};
    return isatty(a) == 1 && isatty(b) == 1 && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 &&
           sa.st_rdev == sb.st_rdev;
#endif
}

// Output to a descriptor in whole blocks. A failed write is remembered, and
// everything after it is dropped: nothing is written twice or out of order.
//
// A buffer tied to another (standard error to standard output) writes the
// other's text out first, so that a message follows the prompts before it;
// when both go to one terminal and the cursor is not at the start of a line,
// the message begins with a line break of its own.
class Uscita : public std::streambuf {
  public:
    explicit Uscita(int fd, Uscita* legata = nullptr)
        : fd_(fd), legata_(legata),
          schermo_(legata != nullptr && stesso_terminale(fd, legata->fd_) ? legata : this)
    {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    [[nodiscard]] bool fallita() const
    {
        return fallita_;
    }

    // Puts `testo` in the buffer; a prompt costs a copy, not a call.
    SEMPRE_INLINE void scrivi(std::string_view testo)
    {
        if (testo.size() <= static_cast<std::size_t>(epptr() - pptr())) {
            std::memcpy(pptr(), testo.data(), testo.size());
            pbump(static_cast<int>(testo.size()));
        } else {
            sputn(testo.data(), static_cast<std::streamsize>(testo.size()));
        }
    }

    [[nodiscard]] bool terminale_di(int fd) const
    {
        return stesso_terminale(fd_, fd);
    }

    // Records the last character that the terminal has shown from elsewhere:
    // the echo of what was typed.
    void mostrato(char ultimo)
    {
        a_capo_ = ultimo == '\n';
    }

  protected:
    int_type overflow(int_type c) override
    {
        if (sync() != 0) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        const std::string_view testo(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        if (testo.empty()) {
            return fallita_ ? -1 : 0;
        }
        if (legata_ != nullptr) {
            legata_->pubsync();
            if (schermo_ != this && !schermo_->a_capo_) {
                scrivi_tutto("\n");
            }
        }
        scrivi_tutto(testo);
        return fallita_ ? -1 : 0;
    }

  private:
    // The cursor follows only what reached the screen.
    void scrivi_tutto(std::string_view testo)
    {
        while (!testo.empty() && !fallita_) {
            const long n = scrivi_fd(fd_, testo.data(), testo.size());
            if (n > 0) {
                schermo_->mostrato(testo[static_cast<std::size_t>(n) - 1]);
                testo.remove_prefix(static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EINTR && !attendi(fd_, true))) {
                fallita_ = true;
            }
        }
    }

    int fd_;
    Uscita* legata_;
    Uscita* schermo_; // whose cursor this output moves
    bool fallita_ = false;
    bool a_capo_ = true;
    std::array<char, blocco> buffer_{};
};

// Input from a descriptor in whole blocks. Just before each read, the only
// moment the program can wait, the tied output is written out, so that a
// person sees every question asked. The end of the input, once met, stays;
// so does a failed read, and nothing is read once the output has failed.
//
// A NUL follows the data in the buffer, so that a scan for the end of a
// word or a number stops there without counting.
class Ingresso : public std::streambuf {
  public:
    Ingresso(int fd, Uscita& legata) : fd_(fd), legata_(legata), eco_(legata.terminale_di(fd))
    {
#ifdef _WIN32
        // A Ctrl-Z byte ends the input only where a person types it.
        if (_isatty(fd) == 0) {
            (void)_setmode(fd, _O_BINARY);
        }
#endif
        setg(buffer_.data(), buffer_.data(), buffer_.data());
    }

    [[nodiscard]] bool fallita() const
    {
        return fallita_;
    }

    // The data at hand, ended by the NUL; a word is scanned where it stands.
    [[nodiscard]] const char* dati() const
    {
        return gptr();
    }
    [[nodiscard]] const char* fine_dati() const
    {
        return egptr();
    }
    void prendi_fino(const char* dove)
    {
        setg(eback(), buffer_.data() + (dove - buffer_.data()), egptr());
    }

  protected:
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (finita_ || legata_.pubsync() != 0) {
            finita_ = true;
            return traits_type::eof();
        }
        for (;;) {
            const long n = leggi_fd(fd_, buffer_.data(), blocco);
            if (n > 0) {
                const auto letti = static_cast<std::size_t>(n);
                buffer_.at(letti) = '\0';
                setg(buffer_.data(), buffer_.data(), buffer_.data() + letti);
                if (eco_) {
                    legata_.mostrato(buffer_.at(letti - 1));
                }
                return traits_type::to_int_type(*gptr());
            }
            if (n < 0 && (errno == EINTR || attendi(fd_, false))) {
                continue;
            }
            fallita_ = n < 0;
            finita_ = true;
            return traits_type::eof();
        }
    }

    std::streamsize showmanyc() override
    {
        return finita_ ? -1 : 0;
    }

  private:
    int fd_;
    Uscita& legata_;
    bool eco_; // the input is typed at the terminal that shows the output
    bool finita_ = false;
    bool fallita_ = false;
    std::array<char, blocco + 8> buffer_{}; // the NUL, and the rest of a last 8-byte load
};

// The blanks that end a word, in the C locale whatever the user's.
constexpr std::array<bool, 256> spazi = [] {
    std::array<bool, 256> t{};
    for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
        t.at(c) = true;
    }
    return t;
}();

SEMPRE_INLINE bool spazio(char c)
{
    return spazi[static_cast<unsigned char>(c)]; // NOLINT: every byte has a place
}

SEMPRE_INLINE bool cifra(char c)
{
    return c >= '0' && c <= '9';
}

// Where a stretch of the buffer that starts at `p` ends: at the first byte
// that is not a blank, and at the first blank or the end of the data.
SEMPRE_INLINE const char* dopo_spazi(const char* p)
{
    while (spazio(*p)) {
        ++p;
    }
    return p;
}

SEMPRE_INLINE const char* fine_parola(const char* p, const char* limite)
{
    for (;;) {
        // Eight bytes at a time while none of them is a blank, a control or
        // a NUL (none below 0x21). In the first eight that hold one, the
        // lowest flag is its own (a borrow moves only to later bytes).
        constexpr std::uint64_t uni = 0x0101010101010101U;
        std::uint64_t otto = 0;
        std::memcpy(&otto, p, sizeof otto);
        std::uint64_t bassi = 0;
        while ((bassi = (otto - 0x21 * uni) & ~otto & (0x80 * uni)) == 0) {
            p += sizeof otto;
            std::memcpy(&otto, p, sizeof otto);
        }
        // Its place at once where the first byte is known to load lowest.
#if (defined(__GNUC__) || defined(__clang__)) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        p += __builtin_ctzll(bassi) / 8;
#else
        while (static_cast<unsigned char>(*p) > ' ') {
            ++p;
        }
#endif
        if (spazio(*p) || p == limite) {
            return p;
        }
        ++p; // a control, or a NUL of the data itself
    }
}

// Moves the input over what `scansione` takes, block by block: it is given
// the data at hand and says where its stretch ends, and `usa` sees each
// stretch taken. A stretch that ends at the end of the data goes on in the
// next block. False when the input ends first.
template <typename Scansione, typename Usa> bool scorri(Ingresso& in, Scansione scansione, Usa usa)
{
    for (;;) {
        const char* da = in.dati();
        const char* a = scansione(da);
        usa(da, a);
        in.prendi_fino(a);
        if (a != in.fine_dati()) {
            return true;
        }
        if (in.sgetc() == fine) {
            return false;
        }
    }
}

// Takes the rest of a word, from where the input stands, however many
// blocks it runs over.
template <typename Usa> DI_RADO void resto_parola(Ingresso& in, Usa usa)
{
    scorri(
        in, [&in](const char* p) { return fine_parola(p, in.fine_dati()); }, usa);
}

// The start of a word that is dropped, for its message: its first bytes,
// and the rest of a character that begins before the limit, to see whether
// it is cut there; and its length.
struct Scarto {
    std::array<char, mostrati + 3> testa{};
    std::size_t lunghezza = 0;
};

void annota(Scarto& scarto, const char* da, const char* a)
{
    const auto n = static_cast<std::size_t>(a - da);
    const std::size_t gia = std::min(scarto.lunghezza, scarto.testa.size());
    std::copy(da, da + std::min(n, scarto.testa.size() - gia), scarto.testa.data() + gia);
    scarto.lunghezza += n;
}

// Asks `domanda` and moves the input to the start of the word that answers
// it. False when there is none: the input has ended or cannot be read, or
// standard output has failed and nobody sees the question.
SEMPRE_INLINE bool chiedi(std::string_view domanda, Uscita& out, Ingresso& in)
{
    out.scrivi(domanda);
    if (out.fallita()) {
        return false;
    }
    // The first stretch is taken here, not by `scorri`, which GCC keeps
    // out of the dialogue's loop at a cost of some 90 instructions a person.
    const char* a = dopo_spazi(in.dati());
    in.prendi_fino(a);
    return a != in.fine_dati() || scorri(in, dopo_spazi, [](const char*, const char*) {});
}

// Takes the word at hand, keeping its first `tetto_nome` characters in `nome`.
SEMPRE_INLINE void leggi_parola(Ingresso& in, std::string& nome)
{
    const char* da = in.dati();
    const char* a = fine_parola(da, in.fine_dati());
    nome.clear();
    nome.append(da, std::min(static_cast<std::size_t>(a - da), tetto_nome));
    in.prendi_fino(a);
    if (a == in.fine_dati()) {
        resto_parola(in, [&nome](const char* da_, const char* a_) {
            nome.append(da_, std::min(static_cast<std::size_t>(a_ - da_),
                                      tetto_nome - std::min(tetto_nome, nome.size())));
        });
    }
}

// A whole number as the standard streams read it: an optional sign, then
// decimal digits up to the first character that cannot continue them, which
// stays for the next read. Read a stretch at a time, from any number of
// blocks; false when there is no digit or the number is beyond 32 bits, and
// the word is then dropped, with `scarto` holding it.
DI_RADO bool leggi_numero_a_pezzi(Ingresso& in, int& valore, Scarto& scarto)
{
    bool segno = false;
    bool negativo = false;
    bool cifre = false;
    std::int64_t numero = 0; // held at 2^31 + 1 once past the 32-bit range
    const auto prendi = [&](const char* p) {
        if (!segno && !cifre && (*p == '+' || *p == '-')) {
            segno = true;
            negativo = *p == '-';
            ++p;
        }
        for (; cifra(*p); ++p) {
            cifre = true;
            numero = std::min<std::int64_t>(numero * 10 + (*p - '0'), std::int64_t{2147483649});
        }
        return p;
    };
    const auto nota = [&scarto](const char* da, const char* a) { annota(scarto, da, a); };
    scarto.lunghezza = 0;
    scorri(in, prendi, nota);
    if (cifre && numero <= std::int64_t{2147483647} + (negativo ? 1 : 0)) {
        valore = static_cast<int>(negativo ? -numero : numero);
        return true;
    }
    resto_parola(in, nota);
    return false;
}

// The same where it is quickest: a number of a few digits that ends before
// the end of the data is read where it stands; any other is left to the
// reading above, from its start.
SEMPRE_INLINE bool leggi_numero(Ingresso& in, int& valore, Scarto& scarto)
{
    const char* p = in.dati();
    const bool negativo = *p == '-';
    const char* cifre = p + (negativo || *p == '+' ? 1 : 0);
    const char* a = cifre;
    std::uint64_t numero = 0; // exact up to 19 digits; only 9 are taken
    for (; cifra(*a); ++a) {
        numero = numero * 10 + static_cast<unsigned char>(*a - '0');
    }
    if (static_cast<std::size_t>(a - cifre) - 1 >= 9 || a == in.fine_dati()) {
        return leggi_numero_a_pezzi(in, valore, scarto);
    }
    in.prendi_fino(a);
    valore = static_cast<int>(negativo ? -static_cast<std::int64_t>(numero)
                                       : static_cast<std::int64_t>(numero));
    return true;
}

// The length of the UTF-8 sequence at the start of `s` if it is well formed
// and stands for a character from U+00A0 on, else 0.
std::size_t utf8_stampabile(std::string_view s)
{
    const auto byte = [&s](std::size_t i) {
        return i < s.size() ? static_cast<unsigned char>(s[i]) : 0U;
    };
    const unsigned primo = byte(0);
    // The second byte's range, from the first (Unicode's table of
    // well-formed sequences); a C1 control, U+0080 to U+009F, is left out.
    unsigned minimo = 0x80;
    unsigned massimo = 0xbf;
    std::size_t lunghezza = 0;
    if (primo == 0xc2) {
        minimo = 0xa0;
        lunghezza = 2;
    } else if (primo >= 0xc3 && primo <= 0xdf) {
        lunghezza = 2;
    } else if (primo >= 0xe0 && primo <= 0xef) {
        minimo = primo == 0xe0 ? 0xa0 : 0x80;
        massimo = primo == 0xed ? 0x9f : 0xbf;
        lunghezza = 3;
    } else if (primo >= 0xf0 && primo <= 0xf4) {
        minimo = primo == 0xf0 ? 0x90 : 0x80;
        massimo = primo == 0xf4 ? 0x8f : 0xbf;
        lunghezza = 4;
    } else {
        return 0;
    }
    if (byte(1) < minimo || byte(1) > massimo) {
        return 0;
    }
    for (std::size_t i = 2; i < lunghezza; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) {
            return 0;
        }
    }
    return lunghezza;
}

// Writes the dropped word so that no byte of it can drive a terminal:
// printable ASCII and characters from U+00A0 on as they are, a quote and a
// backslash after a backslash, every other byte as \xHH. A word longer than
// `mostrati` bytes is cut there, never inside a character, and ends in "...".
void mostra(Uscita& err, const Scarto& scarto)
{
    const std::string_view testa(scarto.testa.data(),
                                 std::min(scarto.lunghezza, scarto.testa.size()));
    const std::size_t limite = std::min(scarto.lunghezza, mostrati);
    std::size_t i = 0;
    while (i < limite) {
        const char c = testa[i];
        if (c >= ' ' && c <= '~') {
            if (c == '\'' || c == '\\') {
                err.sputc('\\');
            }
            err.sputc(c);
            ++i;
        } else if (const std::size_t n = utf8_stampabile(testa.substr(i)); n > 0) {
            if (i + n > limite) {
                break;
            }
            err.sputn(testa.data() + i, static_cast<std::streamsize>(n));
            i += n;
        } else {
            constexpr std::string_view esadecimali = "0123456789abcdef";
            const auto b = static_cast<unsigned char>(c);
            err.scrivi("\\x");
            err.sputc(esadecimali[b >> 4U]);
            err.sputc(esadecimali[b & 0xfU]);
            ++i;
        }
    }
    if (scarto.lunghezza > mostrati) {
        err.scrivi("...");
    }
}

void avvisa(Uscita& err, std::string_view testo)
{
    err.scrivi(testo);
    err.pubsync();
}

DI_RADO void avvisa_scarto(Uscita& err, const Scarto& scarto)
{
    err.scrivi("maggiorenni: valore non valido '");
    mostra(err, scarto);
    avvisa(err, "', inserire un numero intero\n");
}

// Asks `domanda` until a whole number is typed, and tells whether one was.
// A word that is not a number is dropped with a message and the question is
// asked again.
SEMPRE_INLINE bool leggi_intero(std::string_view domanda, int& valore, Uscita& out, Uscita& err,
                                Ingresso& in)
{
    static Scarto scarto; // made once, not for every question
    while (chiedi(domanda, out, in)) {
        if (leggi_numero(in, valore, scarto)) {
            return true;
        }
        avvisa_scarto(err, scarto);
    }
    return false;
}

// Static storage: the buffers are too large for a small stack. Nothing in
// their making throws (a std::streambuf copies the global locale).
// NOLINTBEGIN(cert-err58-cpp,cppcoreguidelines-avoid-non-const-global-variables)
Uscita out(1);
Uscita err(2, &out);
Ingresso in(0, out);
// NOLINTEND(cert-err58-cpp,cppcoreguidelines-avoid-non-const-global-variables)

} // namespace

int main()
{
    std::string nome;
    int eta = 0;
    int risp = 0;
    std::int64_t conta = 0; // a pipe can bring more than 2^31 persons
    bool finito = false;

    do {
        if (!chiedi("Nome: ", out, in)) {
            break;
        }
        leggi_parola(in, nome);

        if (!leggi_intero("Eta': ", eta, out, err, in)) {
            break;
        }
        if (eta > 17) {
            ++conta;
        }

        if (!leggi_intero("Elenco finito: 0=no, 1 = si ? ", risp, out, err, in)) {
            break;
        }
        finito = risp != 0;
    } while (!finito);

    if (!finito && !out.fallita()) {
        avvisa(err, in.fallita() ? "maggiorenni: errore di lettura dallo standard input\n"
                                 : "maggiorenni: input terminato prima della fine dell'elenco\n");
    }
    std::array<char, 24> cifre{};
    const char* fine_cifre = std::to_chars(cifre.data(), cifre.data() + cifre.size(), conta).ptr;
    out.scrivi("I maggiorenni sono = ");
    out.scrivi(std::string_view(cifre.data(), static_cast<std::size_t>(fine_cifre - cifre.data())));
    out.scrivi("\n");
    if (out.pubsync() != 0) {
        avvisa(err, "maggiorenni: errore di scrittura sullo standard output\n");
        return 1;
    }
    return finito ? 0 : 1;
}
