#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# The version CMake builds is the version of the changelog's latest entry,
# of the RPM recipe and its changelog's latest entry, and of each manual
# page's footer, which the packages and their documents carry.
# Usage: version_test.sh VERSION CHANGELOG SPEC PAGE...
set -eu
version=$1
top=$(sed -n '1s/^maggiorenni (\([^)]*\)).*/\1/p' "$2")
if [ "$top" != "$version" ]; then
    echo "CMake builds version $version, the changelog's latest entry is '$top'"
    exit 1
fi
if ! grep -qx "Version: *$version" "$3"; then
    echo "$3: its Version is not $version"
    exit 1
fi
latest=$(sed -n '/^%changelog$/,$ s/^\* .* - \([^ ]*\)$/\1/p' "$3" | head -n 1)
if [ "$latest" != "$version-1" ]; then
    echo "$3: its changelog's latest entry is '$latest', not $version-1"
    exit 1
fi
shift 3
for page in "$@"; do
    if ! grep -q "^\.TH MAGGIORENNI 1 [0-9-]* \"maggiorenni $version\" " "$page"; then
        echo "$page: its .TH line does not name version $version"
        exit 1
    fi
done
echo "version $version in all"
