#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times maggiorenni against a floor (plain C, 64 KiB reads and writes, one
# pass over the bytes) and a textbook baseline that flushes before every
# read, on generated lists of persons read from a file and from a pipe, with
# standard output into a pipe; the same for a build with clang++ and libc++.
# hyperfine does the warm-up, the runs and the spread, and gives the CPU
# time (user plus system); GNU time gives peak memory (the resident
# high-water mark, %M); callgrind counts the instructions per person, the
# same on any machine however busy.
#
# Usage: run.sh PROGRAM BASELINE FLOOR SOURCE_DIR WORK_DIR
set -euo pipefail
program=$1
baseline=$2
floor=$3
source=$4
work=$5

need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
[ -x /usr/bin/time ] || need+=(time)
command -v valgrind >/dev/null || need+=(valgrind)
clang_libcxx() { echo 'int main() {}' | clang++ -stdlib=libc++ -x c++ - -o /dev/null 2>/dev/null; }
command -v clang++ >/dev/null && clang_libcxx || need+=(clang libc++-dev libc++abi-dev)
if ((${#need[@]})); then
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
        echo "installing ${need[*]}"
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null ||
            { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null; }
    else
        echo "bench: needs ${need[*]}: sudo apt-get install ${need[*]}" >&2
        exit 1
    fi
fi

# The program once more, built with clang++ and libc++.
libcxx=$work/libcxx
cmake -S "$source" -B "$libcxx" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
    -DBUILD_TESTING=OFF >/dev/null
cmake --build "$libcxx" --target maggiorenni >/dev/null
program_libcxx=$libcxx/maggiorenni

inputs=$work/inputs
mkdir -p "$inputs"
# list N: N persons, each "PersonaI AGE 0" with the last answer 1.
list() {
    [ -s "$inputs/$1.txt" ] ||
        awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "Persona%d %d %d\n", i, (i * 7) % 90, i + 1 < n ? 0 : 1 }' \
            >"$inputs/$1.txt"
}
sizes=(1 10000 100000 1000000 10000000)
for n in "${sizes[@]}"; do list "$n"; done
long_name=$inputs/name-16MiB.txt
[ -s "$long_name" ] || { head -c 16777216 /dev/zero | tr '\0' n; printf ' 20 1\n'; } >"$long_name"

# Every program must give the floor's result.
for n in 1 10000; do
    expected=$("$floor" <"$inputs/$n.txt" | tail -c 40)
    for p in "$program" "$program_libcxx" "$baseline"; do
        [ "$("$p" <"$inputs/$n.txt" | tail -c 40)" = "$expected" ] || { echo "bench: $p is wrong on $n persons" >&2; exit 1; }
    done
done

peak_kib() { /usr/bin/time -f %M -o "$work/peak" "$1" <"$2" >/dev/null 2>&1 || true; cat "$work/peak"; }

# quietly COMMAND...: hyperfine's advice on a busy machine only shows on failure.
quietly() { "$@" >"$work/log" 2>&1 || { cat "$work/log" >&2; return 1; }; }

csv=$work/times.csv
: >"$csv"
# On a shared machine the load drifts over a run of hyperfine, which times
# one program after another: so each set of programs is timed in five
# rounds of a few runs, and each program keeps its best round.
rounds=5
# time_them LABEL PERSONS HOW INPUT RUNS FIRST PROGRAM...: at least RUNS
# runs of each program in each round; appends a row "label,persons,how,
# index,median s,stddev s,cpu s" for each, FIRST the first index, from the
# round with the lowest median, where cpu is the mean user plus system time.
time_them() {
    local label=$1 persons=$2 how=$3 input=$4 runs=$5 first=$6
    shift 6
    local commands=()
    for p in "$@"; do
        if [ "$how" = file ]; then commands+=("$p < '$input'"); else commands+=("cat '$input' | $p"); fi
    done
    : >"$work/rounds.csv"
    for ((r = 0; r < rounds; r++)); do
        quietly hyperfine --style none --warmup 2 --min-runs "$runs" --output=pipe \
            --export-csv "$work/one.csv" "${commands[@]}"
        tail -n +2 "$work/one.csv" | awk -F, -v i="$first" '{ print i + NR - 1 "," $4 "," $3 "," $5 + $6 }' \
            >>"$work/rounds.csv"
    done
    sort -t, -k1,1n -k2,2g "$work/rounds.csv" | awk -F, -v l="$label" -v n="$persons" -v h="$how" \
        'NR == 1 || $1 != last { print l "," n "," h "," $0; last = $1 }' >>"$csv"
}

echo "medians of at least 5 runs (3 for the baseline), the best of $rounds rounds, standard output into a pipe"
for n in "${sizes[@]}"; do
    for how in file pipe; do
        time_them "$n" "$n" "$how" "$inputs/$n.txt" 5 0 "$floor" "$program" "$program_libcxx"
        # The baseline takes seconds a run from 10^6 persons on: one round.
        if [ "$n" -le 1000000 ]; then
            rounds=1 time_them "$n" "$n" "$how" "$inputs/$n.txt" 3 3 "$baseline"
        fi
    done
done
long_label="1 with a 16 MiB name" # the CSV takes no commas
time_them "$long_label" 1 file "$long_name" 5 0 "$floor" "$program" "$program_libcxx"

declare -A peak
keys=(floor program libcxx baseline)
programs=("$floor" "$program" "$program_libcxx" "$baseline")
names=(floor maggiorenni "maggiorenni, libc++" baseline)
for n in "${sizes[@]}" name; do
    input=$inputs/$n.txt
    [ "$n" != name ] || input=$long_name
    for i in 0 1 2 3; do
        # The baseline is too slow for the longest list.
        if [ "$i" -eq 3 ] && { [ "$n" = name ] || [ "$n" = 10000000 ]; }; then continue; fi
        peak[${keys[$i]},$n]=$(peak_kib "${programs[$i]}" "$input")
    done
done

# field LABEL HOW INDEX COLUMN: a figure of one row of the CSV (5 median, 6
# spread, 7 CPU).
field() { awk -F, -v l="$1" -v h="$2" -v i="$3" -v c="$4" '$1 == l && $3 == h && $4 == i { print $c }' "$csv"; }

echo
echo "| persons | input | program | median ms | ± ms | persons/s | × floor | CPU ms | CPU × floor | × baseline | peak KiB |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for label in "${sizes[@]}" "$long_label"; do
    for how in file pipe; do
        floor_s=$(field "$label" "$how" 0 5)
        [ -n "$floor_s" ] || continue
        baseline_s=$(field "$label" "$how" 3 5)
        floor_cpu=$(field "$label" "$how" 0 7)
        for i in 0 1 2 3; do
            median=$(field "$label" "$how" "$i" 5)
            [ -n "$median" ] || continue
            list=$label
            [ "$label" != "$long_label" ] || list=name
            persons=${label%%,*}
            awk -v label="$label" -v how="$how" -v name="${names[$i]}" -v m="$median" \
                -v s="$(field "$label" "$how" "$i" 6)" -v f="$floor_s" -v b="$baseline_s" \
                -v c="$(field "$label" "$how" "$i" 7)" -v fc="$floor_cpu" \
                -v n="$persons" -v peak="${peak[${keys[$i]},$list]:--}" 'BEGIN {
                    printf "| %s | %s | %s | %.1f | %.1f | %.0f | %.2f | %.1f | %.2f | %s | %s |\n", label, how, name,
                        m * 1000, s * 1000, n / m, m / f, c * 1000, c / fc, b == "" ? "-" : sprintf("%.3f", m / b), peak }'
        done
    done
done

echo
for how in file pipe; do
    printf 'ns per person past start-up (the 1-person run), input from a %s, 10^4 to 10^7:' "$how"
    start=$(field 1 "$how" 1 5)
    for n in 10000 100000 1000000 10000000; do
        awk -v m="$(field "$n" "$how" 1 5)" -v s="$start" -v n="$n" 'BEGIN { printf " %.1f", (m - s) * 1e9 / (n - 1) }'
    done
    echo
done
printf 'peak memory, 10^7 persons against 1: %+d KiB\n' $((peak[program,10000000] - peak[program,1]))
printf 'peak memory, a 16 MiB name against a short one: %+d KiB\n' $((peak[program,name] - peak[program,1]))

# instructions FILE PROGRAM: what callgrind counts for one run.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$2" <"$1" 2>&1 >/dev/null |
        awk '/Collected/ { print $NF }'
}
echo
echo "instructions per person (callgrind, 10^6 persons less 1 person, from a file):"
for i in 0 1 2; do
    one=$(instructions "$inputs/1.txt" "${programs[$i]}")
    million=$(instructions "$inputs/1000000.txt" "${programs[$i]}")
    awk -v name="${names[$i]}" -v a="$one" -v b="$million" 'BEGIN { printf "  %s: %.1f\n", name, (b - a) / 999999 }'
done
