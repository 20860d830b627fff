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
# too; that one component's install is undone alone, that a file rpm owns
# stays, and that uninstall knows a system package's file by either name
# on a merged-/usr system. The build uses the generator of the tree it tests.
# Usage: install_test.sh CMAKE CPACK SOURCE_DIR BINDIR MANDIR CXX CXXFLAGS
#        GENERATOR MAKE_PROGRAM DOCDIR VERSION
set -eu
cmake=$1
cpack=$2
source=$3
bindir=$4
mandir=$5
docdir=${10}
version=${11}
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
# What only a Debian package needs stays out of a plain install, and so do
# its directories out of the manifest.
for debian in share/lintian share/doc/maggiorenni/copyright; do
    [ ! -e "$prefix/$debian" ] || { echo "a plain install wrote $debian"; exit 1; }
done
! grep -q lintian "$build/maggiorenni_manifest.txt" ||
    { echo "the manifest names a directory the install did not make:"; cat "$build/maggiorenni_manifest.txt"; exit 1; }

printf 'Mario 20 0\nLuigi 15 1\n' | "$program" >"$work/out" 2>"$work/err"
printf "Nome: Eta': Elenco finito: 0=no, 1 = si ? Nome: Eta': Elenco finito: 0=no, 1 = si ? I maggiorenni sono = 1\n" >"$work/expected"
cmp "$work/expected" "$work/out"
[ ! -s "$work/err" ] || { cat "$work/err"; exit 1; }

# A package made since changes nothing of what uninstall removes. A plain
# cpack makes the program's tarball, and the .deb where dpkg-shlibdeps is
# there, nothing else, and nothing anyone may write to.
cp "$build/maggiorenni_manifest.txt" "$work/manifest"
(cd "$build" && logged "$cpack")
cmp "$work/manifest" "$build/maggiorenni_manifest.txt" ||
    { echo "cpack changed the install's manifest"; exit 1; }
made=$(cd "$build" && find . -maxdepth 1 -type f \( -name '*.tar.*' -o -name '*.sh' -o -name '*.deb' \
    -o -name '*.rpm' -o -name '*.zip' -o -name '*.7z' \) | sort)
expected="./maggiorenni-$version-Linux.tar.gz"
if command -v dpkg-shlibdeps >/dev/null 2>&1; then
    expected=$(printf '%s\n' "$expected" "$(cd "$build" && ls ./maggiorenni_"$version"_*.deb)" | sort)
fi
[ "$made" = "$expected" ] || { printf 'a plain cpack made:\n%s\nnot:\n%s\n' "$made" "$expected"; exit 1; }
[ -z "$(find "$build" -maxdepth 1 -type f -perm -0002)" ] || { echo "cpack made a world-writable file"; exit 1; }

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

# Two installs from one build to two prefixes: the manifest keeps both,
# and uninstall removes both.
other="$work/other prefix"
logged "$cmake" --install "$build" --prefix "$prefix"
logged "$cmake" --install "$build" --prefix "$other"
grep -q 'uninstall removes both' "$work/log" || { echo "the second install did not say so:"; cat "$work/log"; exit 1; }
logged "$cmake" --build "$build" --target uninstall
left=$(find "$prefix" ! -type d)
[ -z "$left" ] && [ ! -e "$other" ] || { printf 'uninstall of two installs left:\n%s\n' "$left"; find "$other"; exit 1; }

# A live install, and a staged one of the same prefix from another build:
# undoing the staged one, with DESTDIR set again or not, removes its files
# from the stage alone; set to another place, it removes nothing.
second=$work/second
logged "$cmake" -S "$source" -B "$second" -G "$8" -DCMAKE_MAKE_PROGRAM="$9" -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_COMPILER="$6" -DCMAKE_CXX_FLAGS="$7"
logged "$cmake" --build "$second"
stage="$work/st age"
logged "$cmake" --install "$build" --prefix "$prefix"
find "$prefix" ! -type d | sort >"$work/live"
for again in "" "$stage"; do
    DESTDIR=$stage logged "$cmake" --install "$second" --prefix "$prefix"
    [ -x "$stage$program" ] || { echo "not staged: $stage$program"; exit 1; }
    if DESTDIR="$work/elsewhere" "$cmake" --build "$second" --target uninstall >"$work/log" 2>&1; then
        echo "uninstall under another DESTDIR did not fail"
        exit 1
    fi
    grep -q 'nothing removed' "$work/log" || { cat "$work/log"; exit 1; }
    [ -x "$stage$program" ] || { echo "uninstall under another DESTDIR removed $stage$program"; exit 1; }
    DESTDIR=$again logged "$cmake" --build "$second" --target uninstall
    left=$(find "$stage" ! -type d)
    [ -z "$left" ] || { printf 'uninstall left in the stage:\n%s\n' "$left"; exit 1; }
    find "$prefix" ! -type d | sort | cmp -s "$work/live" - ||
        { echo "undoing the staged install (DESTDIR=$again) touched the live one"; exit 1; }
done
# Nor does the live install's uninstall run under a DESTDIR.
if DESTDIR=$stage "$cmake" --build "$build" --target uninstall >"$work/log" 2>&1; then
    echo "uninstall of a live install under DESTDIR did not fail"
    exit 1
fi
logged "$cmake" --build "$build" --target uninstall
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || { printf 'uninstall left:\n%s\n' "$left"; exit 1; }

# One component alone, as a packaging of one's own installs it: undone by
# the uninstall that follows it, directories and all.
for component in debian licence; do
    logged "$cmake" --install "$build" --component "$component" --prefix "$new"
    [ -n "$(find "$new" ! -type d)" ] || { echo "--component $component installed nothing"; exit 1; }
    # Each directory it names, the install made.
    sed -n 's/^d //p' "$build/maggiorenni_manifest.txt" | while IFS= read -r dir; do
        [ -d "$dir" ] || { echo "--component $component noted $dir, which it did not make"; exit 1; }
    done
    logged "$cmake" --build "$build" --target uninstall
    [ ! -e "$new" ] || { echo "uninstall left after --component $component:"; find "$new"; exit 1; }
done

# A file that rpm owns stays, as where an RPM installed the same path
# since: asked of a stand-in rpm on PATH, which owns the program alone, and
# only where it has a database; where the install wrote over the package's
# copy (CHANGED=1), uninstall says how to get it back.
mkdir "$work/bin" "$work/rpmdb"
cat >"$work/bin/rpm" <<EOF
#!/bin/sh
# rpm --eval %{_dbpath}, rpm -qf --queryformat FORMAT -- PATH, or rpm -V NAME
if [ "\$1" = --eval ]; then
    echo "\$RPM_DATABASE"
    exit 0
fi
if [ "\$1" = -V ]; then
    [ "\${CHANGED:-}" = 1 ] && echo "S.5....T.    $program" && exit 1
    exit 0
fi
if [ "\$1" = -q ]; then
    echo "maggiorenni-$version-1.fc41.x86_64"
    exit 0
fi
if [ "\$1" = -qf ] && [ "\$5" = "$program" ]; then
    echo maggiorenni
    exit 0
fi
echo "file \$5 is not owned by any package"
exit 1
EOF
# dnf -q repoquery NVRA: the installed version found in a repository
# (SOURCE=1), or not, for a package installed from its file.
cat >"$work/bin/dnf" <<EOF
#!/bin/sh
[ "\${SOURCE:-}" = 1 ] && echo "\$3"
exit 0
EOF
chmod +x "$work/bin/rpm" "$work/bin/dnf"
# With no database, rpm is not asked (Debian's would make one in $HOME).
logged "$cmake" --install "$build" --prefix "$prefix"
PATH="$work/bin:$PATH" RPM_DATABASE="$work/none" logged "$cmake" --build "$build" --target uninstall
grep -qxF "removed $program" "$work/log" || { echo "uninstall asked rpm without a database:"; cat "$work/log"; exit 1; }
# kept_as DIR LINE: after an install, uninstall with the stand-ins of DIR
# first on PATH keeps the program, and says LINE.
kept_as() {
    logged "$cmake" --install "$build" --prefix "$prefix"
    PATH="$work/$1:$PATH" RPM_DATABASE="$work/rpmdb" logged "$cmake" --build "$build" --target uninstall
    grep -qxF "$2" "$work/log" || { printf 'uninstall did not say:\n%s\nbut:\n' "$2"; cat "$work/log"; exit 1; }
    [ -x "$program" ] || { echo "uninstall removed $program, which a package owns"; exit 1; }
    left=$(find "$prefix" ! -type d)
    [ "$left" = "$program" ] || { printf 'uninstall left more than a package owns:\n%s\n' "$left"; exit 1; }
}
kept_as bin "kept $program: the package maggiorenni owns it"
again="but this install wrote over it; to get its copy back"
CHANGED=1 SOURCE=1 kept_as bin "kept $program: the package maggiorenni owns it, $again: sudo dnf reinstall maggiorenni"
CHANGED=1 kept_as bin "kept $program: the package maggiorenni owns it, $again: sudo rpm -U --replacepkgs maggiorenni-$version-1.fc41.x86_64.rpm"

# The same with stand-ins for dpkg's tools, which name the package once,
# before the path.
mkdir "$work/dpkg"
cat >"$work/dpkg/dpkg-query" <<EOF
#!/bin/sh
# dpkg-query -S PATH, or dpkg-query -W -f=FORMAT NAME
if [ "\$1" = -W ]; then
    case \$2 in
    *Package*) echo "maggiorenni_1:${version}_amd64.deb" ;;
    *) echo "1:$version" ;;
    esac
    exit 0
fi
[ "\$2" = "$program" ] && echo "maggiorenni: \$2" && exit 0
echo "dpkg-query: no path found matching pattern \$2" >&2
exit 1
EOF
# apt-cache policy NAME: the installed version from a source (SOURCE=1),
# or from a file, which only dpkg's status knows.
cat >"$work/dpkg/apt-cache" <<EOF
#!/bin/sh
echo "\$2:"
echo "  Installed: 1:$version"
echo "  Version table:"
echo " *** 1:$version 500"
[ "\${SOURCE:-}" = 1 ] && echo "        500 http://deb.example bookworm/main amd64 Packages"
echo "        100 /var/lib/dpkg/status"
echo "     1:1.0.0 500"
echo "        500 http://deb.example bookworm/main amd64 Packages"
exit 0
EOF
cat >"$work/dpkg/dpkg" <<EOF
#!/bin/sh
# dpkg --verify NAME
[ "\${CHANGED:-}" = 1 ] && echo "??5??????   $program"
exit 0
EOF
chmod +x "$work/dpkg/dpkg-query" "$work/dpkg/dpkg" "$work/dpkg/apt-cache"
kept_as dpkg "kept $program: the package maggiorenni owns it"
CHANGED=1 SOURCE=1 kept_as dpkg "kept $program: the package maggiorenni owns it, $again: sudo apt-get install --reinstall maggiorenni"
CHANGED=1 kept_as dpkg "kept $program: the package maggiorenni owns it, $again: sudo dpkg -i maggiorenni_${version}_amd64.deb"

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
