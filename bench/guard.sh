#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# CI's guard on the program's speed, by a count and not a clock: callgrind's
# instructions per person for 10^5 persons of the benchmark's own list and
# of the realistic one (less those for one person, so that start-up does
# not count), for the g++ build and the clang++ and libc++ one. Fails where
# a figure is more than 10% above the one kept in FIGURES; with --write,
# writes the figures measured now to FIGURES instead, as after a change of
# compiler, C library or valgrind (the README says when).
# Usage: guard.sh [--write] FIGURES PROGRAM PROGRAM_LIBCXX WORK_DIR
set -euo pipefail
write=false
if [ "$1" = --write ]; then
    write=true
    shift
fi
figures=$1
work=$4
declare -A program=([g++]=$2 [libc++]=$3)
# shellcheck source=bench/lists.sh
. "$(dirname "$0")/lists.sh"
mkdir -p "$work"
n=100000
measured=""
for build in g++ libc++; do
    for kind in bench realistic; do
        figure=$(per_person "$(make_list "$work" "$kind" 1)" "$(make_list "$work" "$kind" "$n")" \
            "$n" "${program[$build]}")
        measured+="$build $kind $figure"$'\n'
    done
done
if $write; then
    {
        # Split, so that these lines are not read as this script's own.
        echo "# SPDX""-License-Identifier: MIT"
        echo "# SPDX""-FileCopyrightText: 2026 The maggiorenni authors"
        echo "# Instructions per person that bench/guard.sh holds the program to (+10%):"
        echo "# build, list, figure. Written by bench/guard.sh --write."
        printf '%s' "$measured"
    } >"$figures"
    printf '%s' "$measured"
    exit 0
fi
status=0
while read -r build kind figure; do
    kept=$(awk -v b="$build" -v k="$kind" '$1 == b && $2 == k { print $3 }' "$figures")
    verdict=$(awk -v now="$figure" -v kept="$kept" \
        'BEGIN { if (kept == "") print "no figure kept"; else if (now > kept * 1.10) print "over"; else print "ok" }')
    printf '%-7s %-10s %7s instructions a person, kept %s: %s\n' "$build" "$kind" "$figure" "${kept:--}" "$verdict"
    [ "$verdict" = ok ] || status=1
done <<<"${measured%$'\n'}"
exit $status
