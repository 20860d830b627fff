#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
"""Writes the table of the characters that a message shows as \\u escapes
into src/main.cpp, between its lines "// BEGIN invisibili" and
"// END invisibili", from the Unicode Character Database of Python's unicodedata and
the Default_Ignorable_Code_Point property of DerivedCoreProperties.txt
(which unicodedata does not expose; Debian's unicode-data ships it).

Escaped wherever they stand: format characters (Cf), separators other than
the ASCII space (Zs, Zl, Zp), private use (Co), surrogates (Cs),
noncharacters, and the default ignorable code points, which render as
nothing (the Hangul fillers, the variation selectors). Escaped at the start
of a word only, where they would sit on the quote: combining marks (Mn, Mc,
Me).

Usage: tools/invisibili.py [--print] [DerivedCoreProperties.txt [MAIN_CPP]]
(--print writes what stands between the markers to standard output, and
changes no file.)
"""

import os
import re
import sys
import unicodedata

PROPERTIES = "/usr/share/unicode/DerivedCoreProperties.txt"
MAIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "main.cpp")
BEGIN = "// BEGIN invisibili\n"
END = "// END invisibili\n"


def ignorable(path):
    """The file's version, and its default ignorable code points."""
    points = set()
    with open(path, encoding="utf-8") as f:
        version = re.search(r"DerivedCoreProperties-([0-9.]+)\.txt", f.readline()).group(1)
        for line in f:
            fields = line.split("#")[0].split(";")
            if len(fields) == 2 and fields[1].strip() == "Default_Ignorable_Code_Point":
                first, _, last = fields[0].strip().partition("..")
                points.update(range(int(first, 16), int(last or first, 16) + 1))
    return version, points


def noncharacter(c):
    return 0xFDD0 <= c <= 0xFDEF or (c & 0xFFFE) == 0xFFFE


def invisible(c, ignorables):
    category = unicodedata.category(chr(c))
    return (category in ("Cf", "Zl", "Zp", "Co", "Cs") or (category == "Zs" and c != 0x20)
            or noncharacter(c) or c in ignorables)


def mark(c):
    return unicodedata.category(chr(c)) in ("Mn", "Mc", "Me")


def ranges(test):
    found = []
    for c in range(0xA0, 0x110000):
        if test(c):
            if found and found[-1][1] == c - 1:
                found[-1][1] = c
            else:
                found.append([c, c])
    return found


def table(name, found):
    lines = [f"constexpr std::array<Intervallo, {len(found)}> {name} = {{{{"]
    row = ""
    for first, last in found:
        item = f"{{0x{first:04x}, 0x{last:04x}}}, "
        if len(row) + len(item) > 96:
            lines.append("    " + row.rstrip())
            row = ""
        row += item
    lines.append("    " + row.rstrip())
    lines.append("}};")
    return "\n".join(lines)


def region(properties):
    """What stands between the markers."""
    version, ignorables = ignorable(properties)
    out = [
        f"// Written by tools/invisibili.py from Unicode {unicodedata.unidata_version};"
        f" ignorables of {version}; do not edit.",
        "// clang-format off",
        "// NOLINTBEGIN(readability-function-size)",
        "// Characters that show nothing or change how others show: format",
        "// characters, separators but the ASCII space, private use, surrogates,",
        "// noncharacters and the default ignorable code points.",
        table("invisibili", ranges(lambda c: invisible(c, ignorables))),
        "",
        "// Combining marks, which would sit on the quote before them.",
        table("segni", ranges(mark)),
        "// NOLINTEND(readability-function-size)",
        "// clang-format on",
    ]
    return "\n".join(out) + "\n"


def between(text):
    """Where the region starts and ends in `text`."""
    start = text.index(BEGIN) + len(BEGIN)
    return start, text.index(END, start)


def main():
    args = sys.argv[1:]
    printing = args[:1] == ["--print"]
    args = args[1:] if printing else args
    properties = args[0] if args else PROPERTIES
    if printing:
        sys.stdout.write(region(properties))
        return
    path = args[1] if len(args) > 1 else MAIN
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start, end = between(text)
    # Made whole before the file is opened for writing, which empties it:
    # a failure (a wrong path to the properties) leaves it as it was.
    written = text[:start] + region(properties) + text[end:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(written)


if __name__ == "__main__":
    main()
