#!/bin/sh
# Removes the files that the last install wrote, as its manifest lists them
# (one path a line, any other character allowed), and says what it removed;
# then each directory of the install that ends in one of OWN_DIR (this
# project's alone, such as share/doc/maggiorenni), once it is empty. Like
# the install, it honours DESTDIR, which the manifest leaves out.
# Usage: [DESTDIR=DIR] uninstall.sh MANIFEST [OWN_DIR...]
set -eu
manifest=$1
shift
if [ ! -f "$manifest" ]; then
    echo "uninstall: nothing to do, no $manifest (nothing was installed from this build)" >&2
    exit 0
fi
status=0
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    file=${DESTDIR:-}$file
    if [ -e "$file" ] || [ -L "$file" ]; then
        if rm -f -- "$file"; then
            printf 'removed %s\n' "$file"
        else
            status=1
        fi
    else
        printf 'already gone: %s\n' "$file"
    fi
    dir=${file%/*}
    for own in "$@"; do
        case $dir in
        */"$own")
            if [ -d "$dir" ] && rmdir -- "$dir" 2>/dev/null; then
                printf 'removed %s/\n' "$dir"
            fi
            ;;
        esac
    done
done <"$manifest"
[ "$status" -ne 0 ] || rm -f -- "$manifest"
exit "$status"
