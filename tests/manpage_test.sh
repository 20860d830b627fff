#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# Both manual pages have plain ASCII sources, render in a UTF-8 locale
# without a single warning from groff, man or mandoc, have their sections, and quote
# the program's prompts and messages exactly; the Italian one shows its
# accented letters. Usage: manpage_test.sh ENGLISH_PAGE ITALIAN_PAGE
set -eu
if ! command -v man >/dev/null 2>&1 || ! command -v mandb >/dev/null 2>&1; then
    echo "skipped: the test needs man-db's man"
    exit 77
fi
# mandoc's lint is stricter than groff's; where it is missing, the rest runs.
has_mandoc=$(command -v mandoc || true)
status=0

# check PAGE SECTION... -- TEXT...: every section and text must show.
check() {
    page=$1
    shift
    if LC_ALL=C grep -n '[^ -~]' "$page"; then
        echo "$page: the lines above are not plain ASCII"
        status=1
    fi
    warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
    if [ -n "$warnings" ]; then
        printf '%s: groff:\n%s\n' "$page" "$warnings"
        status=1
    fi
    if [ -n "$has_mandoc" ] && ! mandoc -Tlint -W style "$page"; then
        echo "$page: mandoc -Tlint warns, as above"
        status=1
    fi
    # Wide enough that no quoted text is split across lines.
    # man-db's sandbox fails where a library is preloaded (faketime).
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 MAN_DISABLE_SECCOMP=1 man --warnings -l "$page" 2>&1)
    if printf '%s\n' "$rendered" | grep -i warning; then
        echo "$page: man -l warns, as above"
        status=1
    fi
    for text in "$@" "Nome:" "Eta':" "Elenco finito: 0=no, 1 = si ?" "I maggiorenni sono =" \
        "maggiorenni: eta' non valida \"" "\": inserire un numero intero" \
        "maggiorenni: eta' fuori dall'intervallo ammesso \"" "\": inserire un numero tra -2147483648 e 2147483647" \
        "maggiorenni: risposta non valida \"" "maggiorenni: risposta fuori dall'intervallo ammesso \"" \
        "\": inserire 0 per continuare o 1 per finire" "\": inserire l'eta' in cifre (il nome deve essere di una sola parola)" \
        "\" attaccato all'eta' non e' valido (eta' letta: " "): inserire 0 per continuare o 1 per finire" \
        "(eta' letta: 2)" \
        "\" attaccato all'eta' e' fuori dall'intervallo ammesso (eta' letta: " \
        "\" attaccato alla risposta e' preso come nome della persona seguente (risposta letta: 0)" \
        "maggiorenni: elenco finito prima di \"" \
        "\": il resto dell'input e' stato ignorato (per continuare l'elenco bisognava rispondere 0)" \
        "\": il resto del file e' rimasto da leggere (per continuare l'elenco bisognava rispondere 0)" \
        "maggiorenni:-:" \
        "maggiorenni: errore nel riposizionare lo standard input alla fine dell'elenco" \
        "maggiorenni: input terminato prima della fine dell'elenco" \
        "maggiorenni: errore di lettura dallo standard input" \
        "maggiorenni: errore di scrittura sullo standard output"; do
        case $rendered in
        *"$text"*) ;;
        *)
            echo "$page: man -l does not show: $text"
            status=1
            ;;
        esac
    done
}

check "$1" NAME SYNOPSIS DESCRIPTION "EXIT STATUS" DIAGNOSTICS EXAMPLES "SEE ALSO"
check "$2" NOME SINTASSI DESCRIZIONE "STATO DI USCITA" DIAGNOSTICA ESEMPI "VEDERE ANCHE" \
    "l'età" "è finito" "18 anni o più"
exit $status
