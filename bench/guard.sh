#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# CI's guard on the program's speed, by counts and not a clock: callgrind's
# instructions and mispredicted branches per person for 10^5 persons of the
# benchmark's own list and of the realistic one (less those for one person,
# so that start-up does not count), for the g++ build, the clang++ and
# libc++ one, and the g++ one with the portable scan for a word's end that
# other architectures run (-U__SSE2__). Callgrind repeats a figure to 0.1
# instruction a person, so each may be at most 2% above the one kept in
# FIGURES (a misprediction figure 0.02 a person, where that is more). With
# --write, writes the figures measured now to FIGURES instead, as after a
# change that costs on purpose, or of compiler, C library or valgrind.
# Usage: guard.sh [--write] FIGURES PROGRAM PROGRAM_LIBCXX PROGRAM_PORTABLE WORK_DIR
set -euo pipefail
write=false
if [ "$1" = --write ]; then
    write=true
    shift
fi
figures=$1
work=$5
declare -A program=([g++]=$2 [libc++]=$3 [portable]=$4)
# shellcheck source=bench/lists.sh
. "$(dirname "$0")/lists.sh"
mkdir -p "$work"
n=100000
measured=""
for build in g++ libc++ portable; do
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
        echo "# What bench/guard.sh holds the program to, a person: build, list,"
        echo "# instructions, mispredicted branches. Written by bench/guard.sh --write."
        printf '%s' "$measured"
    } >"$figures"
    printf '%s' "$measured"
    exit 0
fi
status=0
while read -r build kind instructions mispredictions; do
    kept=$(awk -v b="$build" -v k="$kind" '$1 == b && $2 == k { print $3, $4 }' "$figures")
    verdict=$(awk -v i="$instructions" -v m="$mispredictions" -v kept="$kept" 'BEGIN {
        if (split(kept, k, " ") != 2) print "no figures kept"
        else if (i > k[1] * 1.02) print "instructions over"
        else if (m > k[2] + (k[2] * 0.02 > 0.02 ? k[2] * 0.02 : 0.02)) print "mispredictions over"
        else print "ok"
    }')
    printf '%-8s %-10s %6s instructions, %5s mispredictions a person; kept %s: %s\n' \
        "$build" "$kind" "$instructions" "$mispredictions" "${kept:--}" "$verdict"
    [ "$verdict" = ok ] || status=1
done <<<"${measured%$'\n'}"
exit $status
