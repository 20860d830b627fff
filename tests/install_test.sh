#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# Builds the program in a tree of the test's own (so that the user's build
# tree and its install manifest stay as they are), installs it into a prefix
# with a blank in its name whose bin directory exists already, checks every
# file and runs a short dialogue with the installed program, makes a package
# with cpack in the same tree, then uninstalls and checks that exactly what
# the install wrote and created is gone; then once more into a prefix that
# does not exist yet, as ~/.local for a new user, which uninstall removes
# too; and that uninstall knows a system package's file by either name on a
# merged-/usr system. The build uses the generator of the tree it tests.
# Usage: install_test.sh CMAKE CPACK SOURCE_DIR BINDIR MANDIR CXX CXXFLAGS
#        GENERATOR MAKE_PROGRAM DOCDIR
set -eu
cmake=$1
cpack=$2
source=$3
bindir=$4
mandir=$5
docdir=${10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$work/build
prefix="$work/pre fix"
mkdir -p "$prefix/$bindir"

# logged COMMAND...: its output goes to $work/log, shown only if it fails.
logged() { "$@" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }; }

logged "$cmake" -S "$source" -B "$build" -G "$8" -DCMAKE_MAKE_PROGRAM="$9" -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_COMPILER="$6" -DCMAKE_CXX_FLAGS="$7"
logged "$cmake" --build "$build"
logged "$cmake" --install "$build" --prefix "$prefix"

program=$prefix/$bindir/maggiorenni
[ -x "$program" ] || { echo "not installed: $program"; exit 1; }
for page in "$mandir/man1/maggiorenni.1.gz" "$mandir/it/man1/maggiorenni.1.gz" "$docdir/LICENSE"; do
    [ -s "$prefix/$page" ] || { echo "not installed: $prefix/$page"; exit 1; }
done
gzip -dc "$prefix/$mandir/man1/maggiorenni.1.gz" | grep -q '^\.SH NAME$' ||
    { echo "man1 holds no English page"; exit 1; }
gzip -dc "$prefix/$mandir/it/man1/maggiorenni.1.gz" | grep -q '^\.SH NOME$' ||
    { echo "it/man1 holds no Italian page"; exit 1; }
# What only a Debian package needs stays out of a plain install.
for debian in share/lintian share/doc/maggiorenni/copyright; do
    [ ! -e "$prefix/$debian" ] || { echo "a plain install wrote $debian"; exit 1; }
done

printf 'Mario 20 0\nLuigi 15 1\n' | "$program" >"$work/out" 2>"$work/err"
printf "Nome: Eta': Elenco finito: 0=no, 1 = si ? Nome: Eta': Elenco finito: 0=no, 1 = si ? I maggiorenni sono = 1\n" >"$work/expected"
cmp "$work/expected" "$work/out"
[ ! -s "$work/err" ] || { cat "$work/err"; exit 1; }

# A package made since changes nothing of what uninstall removes.
cp "$build/maggiorenni_manifest.txt" "$work/manifest"
(cd "$build" && logged "$cpack" -G TGZ)
cmp "$work/manifest" "$build/maggiorenni_manifest.txt" ||
    { echo "cpack changed the install's manifest"; exit 1; }

logged "$cmake" --build "$build" --target uninstall
grep -qF "removed $program" "$work/log" || { echo "uninstall did not say what it removed:"; cat "$work/log"; exit 1; }
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || { printf 'uninstall left:\n%s\n' "$left"; exit 1; }
# The directories the install created go; the one that was there stays.
[ ! -e "$prefix/share" ] || { echo "uninstall left $prefix/share, which the install created"; exit 1; }
[ -d "$prefix/$bindir" ] || { echo "uninstall removed $bindir, which was there before"; exit 1; }

new="$work/new: home/.local"
mkdir "${new%/*}"
logged "$cmake" --install "$build" --prefix "$new"
logged "$cmake" --build "$build" --target uninstall
[ ! -e "$new" ] || { echo "uninstall left $new, which the install created"; exit 1; }

# /bin/sh by the name dpkg does not know it by, through a link of its own.
uninstall=$source/cmake/uninstall.sh
if command -v dpkg-query >/dev/null 2>&1 && [ -n "$(sh "$uninstall" --owner /bin/sh)" ]; then
    ln -s /bin "$work/link"
    [ -n "$(sh "$uninstall" --owner "$work/link/sh")" ] ||
        { echo "uninstall does not know $work/link/sh for /bin/sh"; exit 1; }
    if [ -L /bin ] && [ "$(readlink -f /bin)" = /usr/bin ]; then
        [ -n "$(sh "$uninstall" --owner /usr/bin/sh)" ] ||
            { echo "uninstall does not know /usr/bin/sh, on a merged-/usr system"; exit 1; }
    fi
fi
echo "installed into a prefix with a blank, ran, packaged, and uninstalled; twice"
