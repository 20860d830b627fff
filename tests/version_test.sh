#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# The version CMake builds is the version of the changelog's latest entry
# and of each manual page's footer, which the package and its documents
# carry. Usage: version_test.sh VERSION CHANGELOG PAGE...
set -eu
version=$1
top=$(sed -n '1s/^maggiorenni (\([^)]*\)).*/\1/p' "$2")
if [ "$top" != "$version" ]; then
    echo "CMake builds version $version, the changelog's latest entry is '$top'"
    exit 1
fi
shift 2
for page in "$@"; do
    if ! grep -q "^\.TH MAGGIORENNI 1 [0-9-]* \"maggiorenni $version\" " "$page"; then
        echo "$page: its .TH line does not name version $version"
        exit 1
    fi
done
echo "version $version in all"
