#!/bin/sh
# SPDX-License-Identifier: MIT
# Removes what the last install from this build wrote, as its manifest
# lists it ("f PATH" a file, "d PATH" a directory it created, deepest
# first; any character allowed in PATH), and says what it removed. A file
# that a package manager owns is never removed: a package installed the
# same path since. A directory goes once empty, and only one that the
# install created. Like the install, it honours DESTDIR, which the manifest
# leaves out. Usage: [DESTDIR=DIR] uninstall.sh MANIFEST
set -eu
manifest=$1
if [ ! -f "$manifest" ]; then
    echo "uninstall: nothing to do, no $manifest (nothing was installed from this build)" >&2
    exit 0
fi
# owned PATH: a package of the system's holds PATH.
owned() {
    [ -z "${DESTDIR:-}" ] && command -v dpkg-query >/dev/null 2>&1 &&
        dpkg-query -S "$1" >/dev/null 2>&1
}
status=0
while IFS= read -r line || [ -n "$line" ]; do
    kind=${line%% *}
    path=${line#* }
    [ -n "$line" ] && [ "$path" != "$line" ] || continue
    target=${DESTDIR:-}$path
    case $kind in
    f)
        if owned "$path"; then
            printf 'kept %s: %s\n' "$target" "$(dpkg-query -S "$path" 2>/dev/null | head -n 1)"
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
