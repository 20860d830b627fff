#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# Removes what the installs from this build wrote, as its manifest lists
# them ("g DESTDIR" starts an install's lines, DESTDIR empty for none; "f
# PATH" a file, "d PATH" a directory it created, deepest first, each where
# the install wrote it; any character allowed in PATH), and says what it
# removed. A file that a package manager (dpkg or rpm) owns is never
# removed: a package installed the same path since. Where the install wrote
# over the package's copy, it says so, and how to get that copy back. A
# directory goes once empty, and only one that the install created. A
# staged install's files go from its stage alone: where DESTDIR is set
# again, and is not the one an install was made with, nothing is removed.
# (A manifest of 1.6 has no "g" lines, and its paths leave DESTDIR out.)
# Usage: [DESTDIR=DIR] uninstall.sh MANIFEST
# (uninstall.sh --owner PATH says which package owns PATH, and removes
# nothing: what the tests ask.)
set -eu
# owner PATH: sets package to the name of the package of the system's that
# holds PATH, as dpkg or rpm knows it (either, or both, may be there),
# asked of the path as written and as its links resolve (on a merged-/usr
# system /bin is /usr/bin, and a package manager may know a file by either
# name), or to nothing when none; manager to dpkg or rpm, and known_as to
# the name it knows the file by.
owner() {
    package=
    [ -z "$staged" ] || return 0
    resolved=$(readlink -f -- "$1" 2>/dev/null || true)
    alias=
    case $resolved in
    /usr/*)
        # /X for /usr/X, only where /X leads to the same file.
        [ "$(readlink -f -- "${resolved#/usr}" 2>/dev/null)" != "$resolved" ] || alias=${resolved#/usr}
        ;;
    esac
    for name in "$1" "$resolved" "$alias"; do
        [ -n "$name" ] || continue
        known_as=$name
        # "PACKAGE: PATH", or "PACKAGE, OTHER: PATH" for a path two share.
        if command -v dpkg-query >/dev/null 2>&1; then
            manager=dpkg
            package=$(dpkg-query -S "$name" 2>/dev/null | grep -v '^diversion by ' | head -n 1 |
                sed 's/: .*//')
            [ -z "$package" ] || return 0
        fi
        # rpm says "not owned" on standard output, with a status of 1.
        if $rpm_database && package=$(rpm -qf --queryformat '%{NAME}\n' -- "$name" 2>/dev/null); then
            manager=rpm
            package=$(printf '%s\n' "$package" | head -n 1)
            [ -z "$package" ] || return 0
        fi
        package=
    done
    return 0
}
# rpm is asked only where it has a database: asked without one, Debian's
# makes one in the user's home.
rpm_database=false
if command -v rpm >/dev/null 2>&1 && [ -d "$(rpm --eval '%{_dbpath}' 2>/dev/null)" ]; then
    rpm_database=true
fi
if [ "$1" = "--owner" ]; then
    owner "$2"
    [ -z "$package" ] || printf '%s\n' "$package"
    exit 0
fi
# changed PACKAGE: whether $manager finds the file $known_as of PACKAGE
# other than it installed it ("??5??????  PATH" from dpkg, "S.5....T.  PATH"
# from rpm).
changed() {
    if [ "$manager" = dpkg ]; then
        dpkg --verify "$1" 2>/dev/null
    else
        rpm -V "$1" 2>/dev/null
    fi | awk -v path="$known_as" '{ line = $0; sub(/^[^\/]*/, "", line) } line == path { found = 1 }
        END { exit !found }'
}
# restore PACKAGE: the command that gets its copy of its files back: from
# where the package manager can fetch the installed version again, or else
# from the package's own file, by its usual name, as it was installed from
# one (apt-cache policy lists only dpkg's status under that version; dnf
# finds it in no repository).
restore() {
    if [ "$manager" = dpkg ]; then
        installed=$(dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true)
        if apt-cache policy "$1" 2>/dev/null | awk -v version="$installed" '
            /^( \*\*\*|    ) [^ ]/ { here = ($1 == "***" ? $2 : $1) == version; next }
            here && $2 != "/var/lib/dpkg/status" { found = 1 }
            END { exit !found }'; then
            printf 'sudo apt-get install --reinstall %s' "$1"
        else
            printf 'sudo dpkg -i %s' "$(dpkg-query -W -f='${Package}_${Version}_${Architecture}.deb' "$1" |
                sed 's/_[0-9]*:/_/')"
        fi
    else
        full=$(rpm -q --queryformat '%{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}' "$1" 2>/dev/null || true)
        if command -v dnf >/dev/null 2>&1 && [ -n "$(dnf -q repoquery "$full" 2>/dev/null)" ]; then
            printf 'sudo dnf reinstall %s' "$1"
        else
            printf 'sudo rpm -U --replacepkgs %s.rpm' "$full"
        fi
    fi
}
manifest=$1
if [ ! -f "$manifest" ]; then
    echo "uninstall: nothing to do, no $manifest (nothing was installed from this build)" >&2
    exit 0
fi
# destdir_of LINE: sets recorded to the DESTDIR that a "g" line names;
# false for any other line.
destdir_of() {
    case $1 in
    g | g\ *)
        recorded=${1#g}
        recorded=${recorded# }
        ;;
    *) return 1 ;;
    esac
}
# Where DESTDIR is set, every install in the manifest must have been
# staged there: else its files are elsewhere, and nothing is removed.
if [ -n "${DESTDIR:-}" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
        if destdir_of "$line"; then
            if [ "$recorded" != "$DESTDIR" ]; then
                if [ -z "$recorded" ]; then
                    echo "uninstall: an install from this build was not staged, and DESTDIR is $DESTDIR: nothing removed (run it without DESTDIR)" >&2
                else
                    echo "uninstall: an install from this build was staged under $recorded, not under $DESTDIR: nothing removed (run it without DESTDIR)" >&2
                fi
                exit 1
            fi
        fi
    done <"$manifest"
fi
status=0
# Until a "g" line, a manifest of 1.6, whose paths leave DESTDIR out.
staged=${DESTDIR:-}
root=$staged
while IFS= read -r line || [ -n "$line" ]; do
    if destdir_of "$line"; then
        staged=$recorded
        root=
        continue
    fi
    kind=${line%% *}
    path=${line#* }
    [ -n "$line" ] && [ "$path" != "$line" ] || continue
    target=$root$path
    case $kind in
    f)
        owner "$path"
        if [ -n "$package" ]; then
            if changed "${package%%,*}"; then
                printf 'kept %s: the package %s owns it, but this install wrote over it; to get its copy back: %s\n' \
                    "$target" "$package" "$(restore "${package%%,*}")"
            else
                printf 'kept %s: the package %s owns it\n' "$target" "$package"
            fi
        elif [ -e "$target" ] || [ -L "$target" ]; then
            if rm -f -- "$target"; then
                printf 'removed %s\n' "$target"
            else
                status=1
            fi
        else
            printf 'already gone: %s\n' "$target"
        fi
        ;;
    d)
        if [ -d "$target" ] && rmdir -- "$target" 2>/dev/null; then
            printf 'removed %s/\n' "$target"
        fi
        ;;
    esac
done <"$manifest"
# With the manifest goes CMake's own of the same install, so that an
# install and uninstall as root leave nothing of root's in the build tree.
[ "$status" -ne 0 ] || rm -f -- "$manifest" "$(dirname -- "$manifest")/install_manifest.txt"
exit "$status"
