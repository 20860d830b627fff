#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# The README's ways to take the count and the exit status from a script,
# run as they stand there: the POSIX form under dash and bash, the bash
# form under bash, each with and without set -e, on a list read as typed,
# one with a dropped word and one left unfinished; and without the list.
# Then its loop over the lists of one file, under dash and bash, to their
# end and with the last cut short.
# Usage: readme_test.sh README PROGRAM
set -eu
readme=$1
program=${MAGGIORENNI_PROGRAM:-$2}
case $program in
/*) ;;
*) program=$PWD/$program ;;
esac

# form MARKER: the code block after the line "<!-- MARKER -->".
form() {
    awk -v marker="<!-- $1 -->" '
        $0 == marker { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$readme"
}
posix=$(form sh)
bash_form=$(form bash)
loop=$(form loop)
if [ -z "$posix" ] || [ -z "$bash_form" ] || [ -z "$loop" ]; then
    echo "$readme: no <!-- sh -->, <!-- bash --> or <!-- loop --> block"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
# check SHELL FORM LIST COUNT STATUS
check() {
    printf '%s' "$3" >list.txt
    for errexit in +e -e; do
        # The program by a function of the script's own: no PATH to set.
        got=$("$1" "$errexit" -c "maggiorenni() { \"\$MAGGIORENNI\" \"\$@\"; }
$2
echo \"\$count \$status\"" 2>/dev/null) || got="the script failed: $?"
        if [ "$got" != "$4 $5" ]; then
            printf '%s %s, list %s: "%s", not "%s %s"\n' "$1" "$errexit" "$3" "$got" "$4" "$5"
            status=1
        fi
    done
}
export MAGGIORENNI="$program"
for shell in dash bash; do
    if ! command -v "$shell" >/dev/null 2>&1; then
        echo "skipped: no $shell"
        exit 77
    fi
    check "$shell" "$posix" 'Ada 30 0 Bea 12 1' 1 0
    check "$shell" "$posix" 'Ada 30 0 Bea si 40 1' 2 2
    check "$shell" "$posix" 'Ada 30 0 Bea 40' 2 1
done
check bash "$bash_form" 'Ada 30 0 Bea 12 1' 1 0
check bash "$bash_form" 'Ada 30 0 Bea si 40 1' 2 2
check bash "$bash_form" 'Ada 30 0 Bea 40' 2 1

# Without the list, each form stops before the program runs, and takes no
# count from an earlier run's output.
rm list.txt
printf 'Nome: Eta\047: Elenco finito: 0=no, 1 = si ? I maggiorenni sono = 7\n' >out.txt
for form in "dash:$posix" "bash:$posix" "bash:$bash_form"; do
    shell=${form%%:*}
    got=$("$shell" -c "maggiorenni() { \"\$MAGGIORENNI\" \"\$@\"; }
${form#*:}
echo \"\$count \$status\"" 2>/dev/null) && code=0 || code=$?
    if [ "$code" -eq 0 ] || [ -n "$got" ]; then
        printf '%s, no list: "%s", status %s, not a stop\n' "$shell" "$got" "$code"
        status=1
    fi
done
# The loop over the lists of one file: three lists, the last with a
# dropped word, give a count each and end quietly, with status 0; a last
# list cut short gives the counts before it, says so, and ends with 1.
# loop_check SHELL LISTS COUNTS STATUS TOLD: TOLD is whether it says
# anything on standard error.
loop_check() {
    printf "$2" >lists.txt
    code=0
    got=$("$1" -c "maggiorenni() { \"\$MAGGIORENNI\" \"\$@\"; }
$loop" 2>err.txt) || code=$?
    if [ "$got" != "$(printf "$3")" ] || [ "$code" -ne "$4" ]; then
        printf '%s, the loop over %s: "%s", status %s, not "%s", %s\n' "$1" "$2" "$got" "$code" "$3" "$4"
        status=1
    fi
    if { [ "$5" = yes ] && [ ! -s err.txt ]; } || { [ "$5" = no ] && [ -s err.txt ]; }; then
        printf '%s, the loop over %s: standard error "%s"\n' "$1" "$2" "$(cat err.txt)"
        status=1
    fi
}
for shell in dash bash; do
    loop_check "$shell" 'Ada 30 0 Bea 10 1\nCid 40 1\nDea 50 0\nEva si 60 1\n' '1\n1\n2' 0 no
    loop_check "$shell" 'Ada 20 0\nBea 30 0\nCarlo 40 1\nDora 20 0\nEzio 30' '3' 1 yes
done
exit $status
