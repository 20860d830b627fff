#!/bin/sh
# The manual page is plain ASCII, renders without a single warning with
# groff and man, and quotes the program's prompts and messages exactly.
# Usage: manpage_test.sh PAGE
set -eu
page=$1
status=0

if LC_ALL=C grep -n '[^ -~]' "$page"; then
    echo "the lines above are not plain ASCII"
    status=1
fi

warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
    printf 'groff:\n%s\n' "$warnings"
    status=1
fi

# Wide enough that no quoted text is split across lines.
rendered=$(LC_ALL=C MANWIDTH=200 man --warnings -l "$page" 2>&1)
for text in NOME SINTASSI DESCRIZIONE "STATO DI USCITA" DIAGNOSTICA ESEMPI \
    "Nome:" "Eta':" "Elenco finito: 0=no, 1 = si ?" "I maggiorenni sono =" \
    "maggiorenni: valore non valido, inserire un numero intero" \
    "maggiorenni: input terminato prima della fine dell'elenco" \
    "maggiorenni: errore di lettura dallo standard input" \
    "maggiorenni: errore di scrittura sullo standard output"; do
    case $rendered in
    *"$text"*) ;;
    *)
        echo "man -l does not show: $text"
        status=1
        ;;
    esac
done
if printf '%s\n' "$rendered" | grep -i warning; then
    echo "man -l warns, as above"
    status=1
fi
exit $status
