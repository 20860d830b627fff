// What the program writes, byte for byte.
#pragma once

#include <cstddef>
#include <string>

namespace test {

inline const std::string nome = "Nome: ";
inline const std::string eta = "Eta': ";
inline const std::string finito = "Elenco finito: 0=no, 1 = si ? ";
inline const std::string turno = nome + eta + finito;

// `text`, `count` times over.
inline std::string times(std::size_t count, const std::string& text)
{
    std::string all;
    for (std::size_t i = 0; i < count; ++i) {
        all += text;
    }
    return all;
}

inline std::string risultato(long long conta)
{
    return "I maggiorenni sono = " + std::to_string(conta) + "\n";
}

// The message for a dropped word, as the program shows it.
inline std::string non_valido(const std::string& shown)
{
    return "maggiorenni: valore non valido '" + shown + "', inserire un numero intero\n";
}
inline const std::string terminato = "maggiorenni: input terminato prima della fine dell'elenco\n";
inline const std::string lettura = "maggiorenni: errore di lettura dallo standard input\n";
inline const std::string scrittura = "maggiorenni: errore di scrittura sullo standard output\n";

} // namespace test
