# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# The benchmark's lists, for run.sh and guard.sh (sourced by both).
#
# make_list DIR KIND N: writes DIR/KIND-N.txt, unless it is there, and
# prints its name: N persons, the last answer 1, from awk's seeded
# generator. KIND is the benchmark's own (PersonaN AGE 0), realistic
# (Italian names with accents, ages of one to three digits, CRLF lines) or
# bad (the same with a two-word name and a "si" every 1000 persons).
make_list() {
    local file=$1/$2-$3.txt
    [ -s "$file" ] || awk -v kind="$2" -v n="$3" 'BEGIN {
        srand(20261223)
        split("Mario Luigi Niccol\303\262 Giosu\303\250 Maria Francesca Lucrezia Ilaria Andrea " \
              "Gabriele Mattia Tommaso Beatrice Aurora No\303\250 Cosimo Raffaella Salvatore " \
              "Ludovica Sa\303\271l Rosalia Ges\303\271 Elia Caterina", names, " ")
        for (i = 0; i < n; i++) {
            last = i + 1 < n ? 0 : 1
            if (kind == "bench") {
                printf "Persona%d %d %d\n", i, (i * 7) % 90, last
                continue
            }
            name = names[int(rand() * 24) + 1]
            age = int(rand() * 106)
            if (kind == "bad" && i % 1000 == 0) {
                printf "%s D\047Angelo %d 0\r\n", name, age
                printf "%s %d si %d\r\n", name, age, last
                continue
            }
            printf "%s %d %d\r\n", name, age, last
        }
    }' >"$file"
    echo "$file"
}

# counts FILE PROGRAM [ARG]: what callgrind counts for one run with its
# input from FILE, "instructions mispredictions" (conditional and indirect
# branches that its branch predictor guessed wrong): the same on any
# machine however busy, for one binary and one C library.
counts() {
    { valgrind --tool=callgrind --branch-sim=yes --callgrind-out-file=/dev/null "${@:2}" <"$1" 2>&1 >/dev/null ||
        true; } | awk '/Collected/ { print $(NF - 4), $(NF - 2) + $NF }'
}

# instructions FILE PROGRAM [ARG]: the instructions of that run.
instructions() {
    counts "$@" | cut -d' ' -f1
}

# per_person ONE MANY N PROGRAM: "instructions mispredictions" a person,
# from the lists ONE of one person and MANY of N persons, so that start-up
# does not count.
per_person() {
    local one many
    one=$(counts "$1" "$4")
    many=$(counts "$2" "$4")
    awk -v one="$one" -v many="$many" -v n="$3" 'BEGIN {
        split(one, o, " ")
        split(many, m, " ")
        printf "%.1f %.2f", (m[1] - o[1]) / (n - 1), (m[2] - o[2]) / (n - 1)
    }'
}
