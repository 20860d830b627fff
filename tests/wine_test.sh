#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# A few dialogues with the Windows build of the program under Wine, checked
# byte for byte: there every line ends in "\r\n".
# Usage: wine_test.sh WINE PROGRAM.exe
set -eu
wine=$1
program=$2
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# One wine server for every run, kept until the end: one that a run leaves
# to quit by itself can be on its way out as the next run starts, which
# then fails with no output.
server=$(dirname "$wine")/wineserver
[ -x "$server" ] || server=wineserver
trap '"$server" -k 2>/dev/null || true; rm -rf "$work"' EXIT
# The first run sets up the Wine prefix and talks about it; the rest are quiet.
printf 'Ada 30 1\n' | "$wine" "$program" >/dev/null 2>&1
"$server" -w
"$server" -p || true

status=0
prompts="Nome: Eta': Elenco finito: 0=no, 1 = si ? "
# run NAME INPUT STDOUT STDERR STATUS (the expected texts as printf formats)
run() {
    printf "$2" | "$wine" "$program" >"$work/out" 2>"$work/err" && got=0 || got=$?
    printf "$3" >"$work/expected-out"
    printf "$4" >"$work/expected-err"
    if ! cmp -s "$work/out" "$work/expected-out" || ! cmp -s "$work/err" "$work/expected-err" ||
        [ "$got" -ne "$5" ]; then
        echo "FAILED: $1 (exit $got)"
        od -c "$work/out" | tail -4
        od -c "$work/err" | tail -4
        status=1
    else
        echo "passed: $1"
    fi
}
run "two persons from a pipe" 'Mario 20 0\r\nLuigi 15 1\r\n' \
    "$prompts${prompts}I maggiorenni sono = 1\r\n" '' 0
run "a bad word" 'Mario\nabc 20 1\n' \
    "Nome: Eta': Eta': Elenco finito: 0=no, 1 = si ? I maggiorenni sono = 1\r\n" \
    'maggiorenni:-:2: eta'"'"' non valida "abc": inserire un numero intero\r\n' 2
run "a two-word name" 'Maria Grazia 20 1\n' \
    "Nome: Eta': Eta': Elenco finito: 0=no, 1 = si ? I maggiorenni sono = 1\r\n" \
    'maggiorenni:-:1: eta'"'"' non valida "Grazia": inserire l'"'"'eta'"'"' in cifre (il nome deve essere di una sola parola)\r\n' 2
run "a typo in the age" 'Mario 2O 1\n' \
    "${prompts}Elenco finito: 0=no, 1 = si ? I maggiorenni sono = 0\r\n" \
    'maggiorenni:-:1: "O" attaccato all'"'"'eta'"'"' non e'"'"' valido (eta'"'"' letta: 2): inserire 0 per continuare o 1 per finire\r\n' 2
run "a Ctrl-Z byte in a name is data" 'Ma\032ro 20 0 Luigi 30 1' \
    "$prompts${prompts}I maggiorenni sono = 2\r\n" '' 0
run "a word after the end" 'Mario 20 1 Luigi 30 1\n' \
    "${prompts}I maggiorenni sono = 1\r\n" \
    'maggiorenni:-:1: elenco finito prima di "Luigi": il resto dell'"'"'input e'"'"' stato ignorato (per continuare l'"'"'elenco bisognava rispondere 0)\r\n' 0
run "an early end" 'Mario 20' \
    "${prompts}I maggiorenni sono = 1\r\n" \
    "maggiorenni: input terminato prima della fine dell'elenco\r\n" 1
# A file is left to its next reader just past the last answer.
printf 'Mario 20 1\nLuigi 30 1\n' >"$work/list"
( "$wine" "$program" >"$work/out" 2>"$work/err" && cat >"$work/rest" ) <"$work/list" && got=0 || got=$?
printf '\nLuigi 30 1\n' >"$work/expected-rest"
printf 'maggiorenni:-:2: elenco finito prima di "Luigi": il resto del file e'"'"' rimasto da leggere (per continuare l'"'"'elenco bisognava rispondere 0)\r\n' >"$work/expected-err"
if [ "$got" -eq 0 ] && cmp -s "$work/rest" "$work/expected-rest" && cmp -s "$work/err" "$work/expected-err"; then
    echo "passed: a file left to its next reader"
else
    echo "FAILED: a file left to its next reader (exit $got)"
    od -c "$work/rest" | tail -4
    od -c "$work/err" | tail -4
    status=1
fi
# A file's last word, read to the file's end, is shown whole.
printf 'a 20 1 Luigi' >"$work/list"
"$wine" "$program" <"$work/list" >"$work/out" 2>"$work/err" && got=0 || got=$?
printf 'maggiorenni:-:1: elenco finito prima di "Luigi": il resto del file e'"'"' rimasto da leggere (per continuare l'"'"'elenco bisognava rispondere 0)\r\n' >"$work/expected-err"
if [ "$got" -eq 0 ] && cmp -s "$work/err" "$work/expected-err"; then
    echo "passed: a file's last word after the end"
else
    echo "FAILED: a file's last word after the end (exit $got)"
    od -c "$work/err" | tail -4
    status=1
fi
# The cause of a failed write, from the C runtime's errno.
if [ -w /dev/full ]; then
    printf 'Ada 30 1\n' | "$wine" "$program" >/dev/full 2>"$work/err" && got=0 || got=$?
    printf 'maggiorenni: errore di scrittura sullo standard output: spazio esaurito sul dispositivo\r\n' \
        >"$work/expected-err"
    if cmp -s "$work/err" "$work/expected-err" && [ "$got" -eq 1 ]; then
        echo "passed: a full disk"
    else
        echo "FAILED: a full disk (exit $got)"
        od -c "$work/err" | tail -4
        status=1
    fi
fi
exit $status
