#!/bin/sh
# Builds the program in a tree of the test's own (so that the user's build
# tree and its install manifest stay as they are), installs it into a prefix
# with a blank in its name, checks every file and runs a short dialogue with
# the installed program, then uninstalls it and checks that nothing is left.
# Usage: install_test.sh CMAKE SOURCE_DIR BINDIR MANDIR CXX CXXFLAGS
set -eu
cmake=$1
source=$2
bindir=$3
mandir=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$work/build
prefix="$work/pre fix"

# logged COMMAND...: its output goes to $work/log, shown only if it fails.
logged() { "$@" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }; }

logged "$cmake" -S "$source" -B "$build" -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER="$5" \
    -DCMAKE_CXX_FLAGS="$6"
logged "$cmake" --build "$build"
logged "$cmake" --install "$build" --prefix "$prefix"

program=$prefix/$bindir/maggiorenni
[ -x "$program" ] || { echo "not installed: $program"; exit 1; }
for page in "$mandir/man1/maggiorenni.1.gz" "$mandir/it/man1/maggiorenni.1.gz" \
    share/doc/maggiorenni/copyright share/doc/maggiorenni/changelog.gz \
    share/lintian/overrides/maggiorenni; do
    [ -s "$prefix/$page" ] || { echo "not installed: $prefix/$page"; exit 1; }
done
gzip -dc "$prefix/$mandir/man1/maggiorenni.1.gz" | grep -q '^\.SH NAME$' ||
    { echo "man1 holds no English page"; exit 1; }
gzip -dc "$prefix/$mandir/it/man1/maggiorenni.1.gz" | grep -q '^\.SH NOME$' ||
    { echo "it/man1 holds no Italian page"; exit 1; }

printf 'Mario 20 0\nLuigi 15 1\n' | "$program" >"$work/out" 2>"$work/err"
printf "Nome: Eta': Elenco finito: 0=no, 1 = si ? Nome: Eta': Elenco finito: 0=no, 1 = si ? I maggiorenni sono = 1\n" >"$work/expected"
cmp "$work/expected" "$work/out"
[ ! -s "$work/err" ] || { cat "$work/err"; exit 1; }

logged "$cmake" --build "$build" --target uninstall
grep -qF "removed $program" "$work/log" || { echo "uninstall did not say what it removed:"; cat "$work/log"; exit 1; }
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || { printf 'uninstall left:\n%s\n' "$left"; exit 1; }
# The project's own directory goes; directories others share stay.
[ ! -e "$prefix/share/doc/maggiorenni" ] || { echo "uninstall left share/doc/maggiorenni"; exit 1; }
[ -d "$prefix/$bindir" ] || { echo "uninstall removed the shared $bindir"; exit 1; }
echo "installed into a prefix with a blank, ran, and uninstalled"
