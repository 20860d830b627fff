#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# Removes what the last install from this build wrote, as its manifest
# lists it ("f PATH" a file, "d PATH" a directory it created, deepest
# first; any character allowed in PATH), and says what it removed. A file
# that a package manager (dpkg or rpm) owns is never removed: a package
# installed the same path since. A directory goes once empty, and only one that the
# install created. Like the install, it honours DESTDIR, which the manifest
# leaves out. Usage: [DESTDIR=DIR] uninstall.sh MANIFEST
# (uninstall.sh --owner PATH says which package owns PATH, and removes
# nothing: what the tests ask.)
set -eu
# owner PATH: the package of the system's that holds PATH, as dpkg or rpm
# knows it (either, or both, may be there), asked of the path as written
# and as its links resolve (on a merged-/usr system /bin is /usr/bin, and a
# package manager may know a file by either name); nothing when none.
owner() {
    [ -z "${DESTDIR:-}" ] || return 0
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
        if command -v dpkg-query >/dev/null 2>&1; then
            dpkg-query -S "$name" 2>/dev/null | grep -v '^diversion by ' | head -n 1 | grep . && return 0
        fi
        # rpm says "not owned" on standard output, with a status of 1.
        if $rpm_database && package=$(rpm -qf --queryformat '%{NAME}\n' -- "$name" 2>/dev/null); then
            printf '%s\n' "$package" | head -n 1 | grep . && return 0
        fi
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
    exit 0
fi
manifest=$1
if [ ! -f "$manifest" ]; then
    echo "uninstall: nothing to do, no $manifest (nothing was installed from this build)" >&2
    exit 0
fi
status=0
while IFS= read -r line || [ -n "$line" ]; do
    kind=${line%% *}
    path=${line#* }
    [ -n "$line" ] && [ "$path" != "$line" ] || continue
    target=${DESTDIR:-}$path
    case $kind in
    f)
        package=$(owner "$path")
        if [ -n "$package" ]; then
            printf 'kept %s: %s\n' "$target" "$package"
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
[ "$status" -ne 0 ] || rm -f -- "$manifest"
exit "$status"
