// maggiorenni: asks for each person's name and age, then writes how many of
// them are 18 or older.

#include <cctype>
#include <iostream>
#include <string>

namespace {

// Moves the input to the start of the next word and tells whether there is
// one. Before a read that may have to wait for the user, the prompts written
// so far are sent out so that the user sees what is asked; while the answer
// is already at hand (in_avail() counts the buffer, or when that is empty
// what the system can hand over at once) they stay in the buffer, which
// keeps a long file or pipe fast. Also false when the input cannot be read,
// and once standard output has failed, since nobody sees the questions then.
bool prossima_parola()
{
    while (std::cin.good()) {
        if (std::cin.rdbuf()->in_avail() <= 0) {
            std::cout.flush();
        }
        if (!std::cout) {
            return false;
        }
        const int c = std::cin.peek();
        if (c == std::char_traits<char>::eof()) {
            return false;
        }
        if (std::isspace(c) == 0) {
            return true;
        }
        std::cin.ignore();
    }
    return false;
}

// Drops what is left of a word that could not be read as a number. Once the
// input has ended nothing more is read: at a terminal that would wait again.
void scarta_parola()
{
    std::cin.clear(std::cin.rdstate() & std::ios_base::eofbit);
    for (int c = std::cin.peek(); c != std::char_traits<char>::eof() && std::isspace(c) == 0;
         c = std::cin.peek()) {
        std::cin.ignore();
    }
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
        if (std::cin >> valore) {
            return true;
        }
        if (std::cin.bad()) {
            return false;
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
    // prossima_parola() decides when the prompts must be flushed.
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
        std::cin >> nome;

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
