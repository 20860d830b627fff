#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# Measures maggiorenni's own CPU time (user plus system, from wait4)
# against a floor (floor.c: the dialogue on well-formed input in plain C,
# 64 KiB reads and writes, one pass over the bytes) and against the I/O
# limit (limit.c: reads the same input and writes as many output bytes,
# from a buffer filled once, without looking at them), on three generated lists: the benchmark's own,
# a realistic one (Italian names with accents, ages of one to three digits,
# CRLF lines) and the same with two bad words every 1000 persons; input
# from a file, and then from a pipe, standard output into a pipe that
# cputime.c drains. The
# program runs pinned to one processor and the drain on another (where
# taskset exists), the programs take turns within each round, and what is
# reported is the median of the per-round ratios, with their spread: a
# drifting load moves every program of a round alike. The same for a build
# with clang++ and libc++. Then callgrind's instructions and mispredicted
# branches per person (the same on any machine however busy), start-up,
# and peak memory.
#
# Usage: run.sh PROGRAM FLOOR LIMIT CPUTIME SOURCE_DIR WORK_DIR
# MAGGIORENNI_BENCH_ROUNDS (9) and MAGGIORENNI_BENCH_SIZES ("1000000
# 10000000") change how long it takes. MAGGIORENNI_BENCH_BEFORE="GXX LIBCXX",
# the two builds of an earlier commit, runs them too, in the same rounds,
# and reports each build's CPU against its earlier one: "no slower" is one
# command.
set -euo pipefail
program=$1
floor=$2
limit=$3
cputime=$4
source=$5
work=$6
rounds=${MAGGIORENNI_BENCH_ROUNDS:-9}
read -r -a before <<<"${MAGGIORENNI_BENCH_BEFORE:-}"
read -r -a sizes <<<"${MAGGIORENNI_BENCH_SIZES:-1000000 10000000}"

need=()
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

# Pinned where taskset can, to processors this run may use (its affinity
# list, such as 0-3,8, which taskset -c or a container may have narrowed):
# the program on the last of them, the drain on the one before.
allowed=()
if command -v taskset >/dev/null; then
    IFS=, read -r -a ranges <<<"$(taskset -pc $$ | sed 's/.*: *//')"
    for range in "${ranges[@]}"; do
        range=${range%%:*}
        for ((p = ${range%-*}; p <= ${range#*-}; p++)); do
            allowed+=("$p")
        done
    done
fi
pin=()
if ((${#allowed[@]} >= 2)); then
    pin=(taskset -c "${allowed[-2]}" "$cputime" -c "${allowed[-1]}")
    echo "pinned: the program on processor ${allowed[-1]}, the drain on ${allowed[-2]}," \
        "of those this run may use: ${allowed[*]}"
else
    pin=("$cputime")
    echo "not pinned: no taskset, or one processor to use"
fi

inputs=$work/inputs
mkdir -p "$inputs"
# shellcheck source=bench/lists.sh
. "$source/bench/lists.sh"
kinds=(bench realistic bad)
declare -A list output
for kind in "${kinds[@]}"; do
    for n in 1 "${sizes[@]}"; do
        list[$kind,$n]=$(make_list "$inputs" "$kind" "$n")
        output[$kind,$n]=${list[$kind,$n]%.txt}.out
        "$program" <"${list[$kind,$n]}" >"${output[$kind,$n]}" 2>/dev/null || true
        # Every build gives the same bytes; the floor the same count.
        cmp -s "${output[$kind,$n]}" <("$program_libcxx" <"${list[$kind,$n]}" 2>/dev/null || true) ||
            { echo "bench: the libc++ build differs on ${list[$kind,$n]}" >&2; exit 1; }
        if [ "$kind" = bench ]; then
            [ "$("$floor" <"${list[$kind,$n]}" | tail -c 30)" = "$(tail -c 30 "${output[$kind,$n]}")" ] ||
                { echo "bench: the floor differs on ${list[$kind,$n]}" >&2; exit 1; }
        fi
    done
done

# cpu FROM INPUT PROGRAM [ARG]: "seconds KiB" of one run, its input read
# from the file, or from a pipe that the drain's processor fills.
cpu() {
    local from=$1
    shift
    if [ "$from" = pipe ]; then
        "${pin[@]}" -p "$@"
    else
        "${pin[@]}" "$@"
    fi
}
froms=(file pipe)

rows=$work/rounds.txt
: >"$rows"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)"
echo "$rounds rounds, each running floor, limit, maggiorenni and maggiorenni (libc++)${before[*]:+ and the earlier builds} in turn on each list"
for ((r = 1; r <= rounds; r++)); do
    for from in "${froms[@]}"; do
        for kind in "${kinds[@]}"; do
            for n in "${sizes[@]}"; do
                input=${list[$kind,$n]}
                read -r f _ < <(cpu "$from" "$input" "$floor")
                read -r l _ < <(cpu "$from" "$input" "$limit" "$(wc -c <"${output[$kind,$n]}")")
                read -r g _ < <(cpu "$from" "$input" "$program")
                read -r c _ < <(cpu "$from" "$input" "$program_libcxx")
                earlier=""
                for b in "${before[@]}"; do
                    read -r e _ < <(cpu "$from" "$input" "$b")
                    earlier+=" $e"
                done
                echo "$from $kind $n $f $l $g $c$earlier" >>"$rows"
            done
        done
    done
done

# The median and the spread (lowest to highest) of a column of numbers.
median() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f (%.2f-%.2f)", m, v[1], v[NR] }'; }
# sel EXPRESSION: its value in each round of the list $kind of $n persons
# read from $from, of the columns after that first one.
sel() { awk -v f="$from" -v k="$kind" -v n="$n" "\$1 == f && \$2 == k && \$3 == n { \$1 = \"\"; \$0 = \$0; print $1 }" "$rows"; }
ms() { sort -g | awk '{ v[NR] = $1 } END { printf "%.0f", 1000 * (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo
echo "| standard input | list | persons | program | CPU ms | CPU × floor | CPU × limit |"
echo "|---|---|---|---|---|---|---|"
for from in "${froms[@]}"; do
    for kind in "${kinds[@]}"; do
        for n in "${sizes[@]}"; do
            # The floor takes no bad word: it stops at the first.
            if [ "$kind" != bad ]; then
                echo "| $from | $kind | $n | floor | $(sel '$3' | ms) | 1 | - |"
            fi
            echo "| $from | $kind | $n | limit | $(sel '$4' | ms) | - | 1 |"
            for column in 5 6; do
                name=maggiorenni
                [ "$column" = 5 ] || name="maggiorenni, libc++"
                by_floor=-
                [ "$kind" = bad ] || by_floor=$(sel "\$$column / \$3" | median)
                echo "| $from | $kind | $n | $name | $(sel "\$$column" | ms) | $by_floor | $(sel "\$$column / \$4" | median) |"
            done
        done
    done
done

echo
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)"

if ((${#before[@]} == 2)); then
    echo
    echo "| standard input | list | persons | build | CPU × earlier build |"
    echo "|---|---|---|---|---|"
    for from in "${froms[@]}"; do
        for kind in "${kinds[@]}"; do
            for n in "${sizes[@]}"; do
                echo "| $from | $kind | $n | g++ | $(sel '$5 / $7' | median) |"
                echo "| $from | $kind | $n | libc++ | $(sel '$6 / $8' | median) |"
            done
        done
    done
fi

n=${sizes[0]}
echo
echo "instructions / mispredicted branches per person (callgrind, $n persons less 1, from a file)"
echo "and instructions at start-up (1 person):"
echo
echo "| program | bench | realistic | bad | start-up |"
echo "|---|---|---|---|---|"
names=(floor maggiorenni "maggiorenni, libc++")
for i in 0 1 2; do
    p=("$floor" "$program" "$program_libcxx")
    row="| ${names[$i]} |"
    for kind in "${kinds[@]}"; do
        if [ "$i" = 0 ] && [ "$kind" = bad ]; then
            row+=" - |"
            continue
        fi
        row+=" $(per_person "${list[$kind,1]}" "${list[$kind,$n]}" "$n" "${p[$i]}" | sed 's| | / |') |"
    done
    echo "$row $(instructions "${list[bench,1]}" "${p[$i]}") |"
done

long_name=$inputs/name-16MiB.txt
[ -s "$long_name" ] || { head -c 16777216 /dev/zero | tr '\0' n; printf ' 20 1\n'; } >"$long_name"
last=${sizes[${#sizes[@]} - 1]}
echo
printf 'peak memory (KiB): 1 person %s, %s persons %s, a 16 MiB name %s\n' \
    "$(cpu file "${list[bench,1]}" "$program" | cut -d' ' -f2)" "$last" \
    "$(cpu file "${list[bench,$last]}" "$program" | cut -d' ' -f2)" "$(cpu file "$long_name" "$program" | cut -d' ' -f2)"
