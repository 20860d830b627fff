#!/bin/sh
# The version CMake builds is the version of the changelog's latest entry,
# which the package and its documents carry.
# Usage: version_test.sh VERSION CHANGELOG
set -eu
top=$(sed -n '1s/^maggiorenni (\([^)]*\)).*/\1/p' "$2")
if [ "$top" != "$1" ]; then
    echo "CMake builds version $1, the changelog's latest entry is '$top'"
    exit 1
fi
echo "version $1 in both"
