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
#include <streambuf>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int fine = std::char_traits<char>::eof();
constexpr std::size_t blocco = std::size_t{64} << 10U;

// A name is never printed or compared: its first few KiB are all that is
// kept, so that no word, however long, can exhaust memory.
constexpr std::size_t tetto_nome = std::size_t{4} << 10U;

// One read or write system call. The Windows C runtime's text mode turns
// "\n" into the platform's "\r\n" on the way out, and back on the way in.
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
          stesso_schermo_(legata != nullptr && stesso_terminale(fd, legata->fd_))
    {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    [[nodiscard]] bool fallita() const
    {
        return fallita_;
    }

    // Puts `testo` in the buffer; a prompt costs a copy, not a call.
    void scrivi(std::string_view testo)
    {
        if (testo.size() <= static_cast<std::size_t>(epptr() - pptr())) {
            std::copy(testo.begin(), testo.end(), pptr());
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
    // the echo of what was typed, or a message.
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
            if (stesso_schermo_ && !legata_->a_capo_) {
                scrivi_tutto("\n");
            }
        }
        scrivi_tutto(testo);
        a_capo_ = testo.back() == '\n';
        if (stesso_schermo_) {
            legata_->mostrato(testo.back());
        }
        return fallita_ ? -1 : 0;
    }

  private:
    void scrivi_tutto(std::string_view testo)
    {
        while (!testo.empty() && !fallita_) {
            const long n = scrivi_fd(fd_, testo.data(), testo.size());
            if (n > 0) {
                testo.remove_prefix(static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fallita_ = true;
            }
        }
    }

    int fd_;
    Uscita* legata_;
    bool stesso_schermo_;
    bool fallita_ = false;
    bool a_capo_ = true;
    std::array<char, blocco> buffer_{};
};

// Input from a descriptor in whole blocks. Just before each read, the only
// moment the program can wait, the tied output is written out, so that a
// person sees every question asked. The end of the input, once met, stays;
// so does a failed read, and nothing is read once the output has failed.
class Ingresso : public std::streambuf {
  public:
    Ingresso(int fd, Uscita& legata) : fd_(fd), legata_(legata), eco_(legata.terminale_di(fd)) {}

    [[nodiscard]] bool fallita() const
    {
        return fallita_;
    }

    // What is at hand in the buffer, and taking `n` characters of it: a word
    // is scanned in place, not one call per character.
    [[nodiscard]] std::string_view pronto() const
    {
        return {gptr(), static_cast<std::size_t>(egptr() - gptr())};
    }

    void prendi(std::size_t n)
    {
        gbump(static_cast<int>(n));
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
            const long n = leggi_fd(fd_, buffer_.data(), buffer_.size());
            if (n > 0) {
                setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
                if (eco_) {
                    legata_.mostrato(buffer_.at(static_cast<std::size_t>(n) - 1));
                }
                return traits_type::to_int_type(*gptr());
            }
            if (n < 0 && errno == EINTR) {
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
    std::array<char, blocco> buffer_{};
};

// The blanks and digits of the C locale, whatever the user's locale. The end
// of the input, cast to a char, is neither.
constexpr auto spazio = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
constexpr auto cifra = [](char c) { return c >= '0' && c <= '9'; };

void avvisa(Uscita& err, std::string_view testo)
{
    err.scrivi(testo);
    err.pubsync();
}

// Takes characters while `continua` accepts them, handing each to `usa`;
// they are scanned where they stand in the buffer.
template <typename Continua, typename Usa>
inline void prendi_finche(Ingresso& in, Continua continua, Usa usa)
{
    while (in.sgetc() != fine) {
        const std::string_view pronto = in.pronto();
        std::size_t n = 0;
        while (n < pronto.size() && continua(pronto[n])) {
            usa(pronto[n]);
            ++n;
        }
        in.prendi(n);
        if (n < pronto.size()) {
            return;
        }
    }
}

// The helpers below run for every word of a long list: they are declared
// inline, which is what moves GCC to take them into the dialogue's loop.

// Asks `domanda` and moves the input to the start of the word that answers
// it. False when there is none: the input has ended or cannot be read, or
// standard output has failed and nobody sees the question.
inline bool chiedi(std::string_view domanda, Uscita& out, Ingresso& in)
{
    out.scrivi(domanda);
    if (out.fallita()) {
        return false;
    }
    prendi_finche(in, spazio, [](char) {});
    return in.sgetc() != fine;
}

// Takes the word at hand, keeping its first `tetto` characters in `testo`.
// A word is scanned where it stands in the buffer, not a call per character.
inline void leggi_parola(Ingresso& in, std::string& testo, std::size_t tetto)
{
    testo.clear();
    while (in.sgetc() != fine) {
        const std::string_view pronto = in.pronto();
        const auto n = static_cast<std::size_t>(std::find_if(pronto.begin(), pronto.end(), spazio) -
                                                pronto.begin());
        testo.append(pronto.substr(0, std::min(n, tetto - std::min(tetto, testo.size()))));
        in.prendi(n);
        if (n < pronto.size()) {
            return;
        }
    }
}

// Reads a whole number as the standard streams do: an optional sign, then
// decimal digits up to the first character that cannot continue them, which
// stays for the next read. False when there is no digit or the number is
// beyond 32 bits; what was read is gone either way.
inline bool leggi_numero(Ingresso& in, int& valore)
{
    const int segno = in.sgetc();
    const bool negativo = segno == '-';
    if (segno == '+' || segno == '-') {
        in.sbumpc();
    }
    if (!cifra(static_cast<char>(in.sgetc()))) {
        return false;
    }
    const std::int64_t limite = negativo ? 2147483648 : 2147483647;
    std::int64_t numero = 0;
    prendi_finche(in, cifra,
                  [&](char c) { numero = std::min(numero * 10 + (c - '0'), limite + 1); });
    if (numero > limite) {
        return false;
    }
    valore = static_cast<int>(negativo ? -numero : numero);
    return true;
}

// Asks `domanda` until a whole number is typed, and tells whether one was.
// A word that is not a number is dropped with a message and the question is
// asked again.
inline bool leggi_intero(std::string_view domanda, int& valore, Uscita& out, Uscita& err,
                         Ingresso& in)
{
    while (chiedi(domanda, out, in)) {
        if (leggi_numero(in, valore)) {
            return true;
        }
        std::string scarto;
        leggi_parola(in, scarto, 0);
        avvisa(err, "maggiorenni: valore non valido, inserire un numero intero\n");
    }
    return false;
}

} // namespace

int main()
{
    std::string nome;
    int eta = 0;
    int risp = 0;
    std::int64_t conta = 0; // a pipe can bring more than 2^31 persons

    Uscita out(1);
    Uscita err(2, &out);
    Ingresso in(0, out);
    bool finito = false;

    do {
        if (!chiedi("Nome: ", out, in)) {
            break;
        }
        leggi_parola(in, nome, tetto_nome);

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
