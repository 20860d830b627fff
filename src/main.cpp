// maggiorenni: asks for each person's name and age, then writes how many of
// them are 18 or older.

#include <algorithm>
#include <cctype>
#include <iostream>
#include <limits>
#include <string>

namespace {

constexpr int fine = std::char_traits<char>::eof();

// The next character of the input, left in place; `fine` at the end of the
// input, when it cannot be read, or once standard output has failed (nobody
// sees the questions then).
//
// While input is at hand (in_avail() counts the buffer or, when that is
// empty, what the system can hand over at once) the character comes straight
// from the stream buffer and the prompts stay buffered, which keeps a long
// file or pipe fast. Otherwise the program may have to wait: the prompts
// written so far are sent out first, so that the user sees what is asked, and
// the read goes through peek(), which turns a failed read into badbit.
int guarda()
{
    std::streambuf& in = *std::cin.rdbuf();
    if (std::cin.good() && in.in_avail() > 0) {
        return in.sgetc();
    }
    if (!std::cout.flush()) {
        return fine;
    }
    return std::cin.peek(); // sets eofbit or badbit when it gets nothing
}

// Takes the character that guarda() has just shown; it is in the buffer.
void prendi()
{
    std::cin.rdbuf()->sbumpc();
}

// Moves the input to the start of the next word, and tells whether there is one.
bool prossima_parola()
{
    int c = guarda();
    while (c != fine && std::isspace(c) != 0) {
        prendi();
        c = guarda();
    }
    return c != fine;
}

// Takes the word at hand into `parola`.
void leggi_parola(std::string& parola)
{
    parola.clear();
    for (int c = guarda(); c != fine && std::isspace(c) == 0; c = guarda()) {
        parola += static_cast<char>(c);
        prendi();
    }
}

// Drops what is left of a word that is not a number.
void scarta_parola()
{
    for (int c = guarda(); c != fine && std::isspace(c) == 0; c = guarda()) {
        prendi();
    }
}

// Reads a whole number as the standard streams do: an optional sign, then
// decimal digits up to the first character that cannot continue them, which
// stays for the next read. False when there is no digit or the number is
// beyond 32 bits; what was read is gone either way.
bool leggi_numero(int& valore)
{
    int c = guarda();
    const bool negativo = c == '-';
    if (c == '+' || c == '-') {
        prendi();
        c = guarda();
    }
    if (std::isdigit(c) == 0) {
        return false;
    }
    const long long limite = negativo ? -static_cast<long long>(std::numeric_limits<int>::min())
                                      : std::numeric_limits<int>::max();
    long long numero = 0;
    for (; std::isdigit(c) != 0; c = guarda()) {
        prendi();
        numero = std::min(numero * 10 + (c - '0'), limite + 1);
    }
    if (numero > limite) {
        return false;
    }
    valore = static_cast<int>(negativo ? -numero : numero);
    return true;
}

// Asks `domanda` until a whole number is typed, and tells whether one was.
// A word that is not a number is dropped with a message and the question is
// asked again.
bool leggi_intero(const char* domanda, int& valore)
{
    for (;;) {
        std::cout << domanda;
        if (!prossima_parola()) {
            return false;
        }
        if (leggi_numero(valore)) {
            return true;
        }
        scarta_parola();
        std::cerr << "maggiorenni: valore non valido, inserire un numero intero\n";
    }
}

} // namespace

int main()
{
    // Standard error stays tied to standard output, so every message comes
    // after the prompts written before it. Standard input is untied:
    // guarda() decides when the prompts must be flushed.
    std::ios_base::sync_with_stdio(false);
    std::cin.tie(nullptr);

    std::string nome;
    int eta = 0;
    int risp = 0;
    int conta = 0;
    bool finito = false;

    do {
        std::cout << "Nome: ";
        if (!prossima_parola()) {
            break;
        }
        leggi_parola(nome);

        if (!leggi_intero("Eta': ", eta)) {
            break;
        }
        if (eta > 17) {
            ++conta;
        }

        if (!leggi_intero("Elenco finito: 0=no, 1 = si ? ", risp)) {
            break;
        }
        finito = risp != 0;
    } while (!finito);

    if (!finito && std::cout) {
        std::cerr << (std::cin.bad()
                          ? "maggiorenni: errore di lettura dallo standard input\n"
                          : "maggiorenni: input terminato prima della fine dell'elenco\n");
    }
    std::cout << "I maggiorenni sono = " << conta << std::endl;
    if (!std::cout) {
        std::cerr << "maggiorenni: errore di scrittura sullo standard output\n";
        return 1;
    }
    return finito ? 0 : 1;
}
