#!/bin/sh
# Installs the build into a temporary prefix, checks the program and its
# manual page are in place, and runs a short dialogue with the installed
# program. Usage: install_test.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

program=$prefix/bin/maggiorenni
page=$prefix/share/man/man1/maggiorenni.1
[ -x "$program" ] || { echo "not installed: $program"; exit 1; }
cmp "$build/maggiorenni.1" "$page"

printf 'Mario 20 0\nLuigi 15 1\n' | "$program" >"$prefix/out" 2>"$prefix/err"
printf "Nome: Eta': Elenco finito: 0=no, 1 = si ? Nome: Eta': Elenco finito: 0=no, 1 = si ? I maggiorenni sono = 1\n" >"$prefix/expected"
cmp "$prefix/expected" "$prefix/out"
[ ! -s "$prefix/err" ] || { cat "$prefix/err"; exit 1; }
echo "installed program and manual page work"
