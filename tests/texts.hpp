// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The maggiorenni authors
//
// What the program writes, byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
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

// How a message about a word of the input starts: with the line on which
// the word stands, counted from 1; without (`senza_riga`) at a terminal, or
// where the line cannot be known.
inline constexpr std::uint64_t senza_riga = 0;
inline std::string su(std::uint64_t riga)
{
    return riga == senza_riga ? "maggiorenni: " : "maggiorenni:-:" + std::to_string(riga) + ": ";
}

// The messages for a dropped word, as the program shows it, quoted.
inline std::string scartata(const std::string& what, const std::string& shown,
                            const std::string& instead, std::uint64_t riga)
{
    return su(riga) + what + " \"" + shown + "\": " + instead + "\n";
}
inline std::string eta_non_valida(const std::string& shown, std::uint64_t riga = 1)
{
    return scartata("eta' non valida", shown, "inserire un numero intero", riga);
}
// The first word read for the age, on the name's line and without a digit.
inline std::string eta_dopo_nome(const std::string& shown, std::uint64_t riga = 1)
{
    return scartata("eta' non valida", shown,
                    "inserire l'eta' in cifre (il nome deve essere di una sola parola)", riga);
}
inline const std::string fuori = "fuori dall'intervallo ammesso";
inline std::string eta_fuori(const std::string& shown, std::uint64_t riga = 1)
{
    return scartata("eta' " + fuori, shown, "inserire un numero tra -2147483648 e 2147483647",
                    riga);
}
inline const std::string scrivere_risposta = "inserire 0 per continuare o 1 per finire";
inline std::string risposta_non_valida(const std::string& shown, std::uint64_t riga = 1)
{
    return scartata("risposta non valida", shown, scrivere_risposta, riga);
}
inline std::string risposta_fuori(const std::string& shown, std::uint64_t riga = 1)
{
    return scartata("risposta " + fuori, shown, scrivere_risposta, riga);
}
// The answer's first word, standing right after the age `eta` read: said
// to be what it most likely is, a typo inside the age.
inline std::string dopo_eta(const std::string& shown, const std::string& what, int eta,
                            std::uint64_t riga)
{
    return su(riga) + "\"" + shown + "\" attaccato all'eta' " + what +
           " (eta' letta: " + std::to_string(eta) + "): " + scrivere_risposta + "\n";
}
inline std::string risposta_dopo_eta(const std::string& shown, int eta, std::uint64_t riga = 1)
{
    return dopo_eta(shown, "non e' valido", eta, riga);
}
inline std::string risposta_fuori_dopo_eta(const std::string& shown, int eta,
                                           std::uint64_t riga = 1)
{
    return dopo_eta(shown, "e' " + fuori, eta, riga);
}
// The next name, read right after the answer 0 with no blank between.
inline std::string attaccato(const std::string& shown, std::uint64_t riga = 1)
{
    return su(riga) + "\"" + shown +
           "\" attaccato alla risposta e' preso come nome della persona seguente (risposta "
           "letta: 0)\n";
}
// The first word left in the input once the list is finished, where the
// input is a stream, which cannot take it back.
inline const std::string ignorato = "il resto dell'input e' stato ignorato";
inline std::string oltre(const std::string& shown, std::uint64_t riga = 1,
                         const std::string& rest = ignorato)
{
    return su(riga) + "elenco finito prima di \"" + shown + "\": " + rest +
           " (per continuare l'elenco bisognava rispondere 0)\n";
}
// The same where the input is a file, whose rest is left to the next reader.
inline const std::string lasciato = "il resto del file e' rimasto da leggere";
inline std::string oltre_file(const std::string& shown, std::uint64_t riga = 1)
{
    return oltre(shown, riga, lasciato);
}
// What `err`, written for a stream, becomes for a file.
inline std::string per_file(std::string err)
{
    const std::size_t at = err.find(ignorato);
    return at == std::string::npos ? err : err.replace(at, ignorato.size(), lasciato);
}
inline const std::string terminato = "maggiorenni: input terminato prima della fine dell'elenco\n";

// The causes of a failed read or write, as the program words them.
inline const std::string eio = "errore di input/output";
inline const std::string eisdir = "e' una directory";
inline const std::string ebadf = "descrittore di file non valido";
inline const std::string enospc = "spazio esaurito sul dispositivo";
inline const std::string eagain = "risorsa temporaneamente non disponibile";

// The message `what` for a failed read or write; `cause` empty where the
// call moved nothing and said no more.
inline std::string guasto(const std::string& what, const std::string& cause)
{
    return "maggiorenni: " + what + (cause.empty() ? "" : ": " + cause) + "\n";
}
inline std::string lettura(const std::string& cause)
{
    return guasto("errore di lettura dallo standard input", cause);
}
inline std::string scrittura(const std::string& cause)
{
    return guasto("errore di scrittura sullo standard output", cause);
}
inline std::string posizione(const std::string& cause)
{
    return guasto("errore nel riposizionare lo standard input alla fine dell'elenco", cause);
}

} // namespace test
