#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
"""Every code point from U+00A0 on, twice over as the age, so at the start
of a word and after a character:
the program's message shows it as typed, or as its \\u escape where Python's
unicodedata calls it invisible (format, separator, private use,
noncharacter), where DerivedCoreProperties.txt calls it a default ignorable
code point, or, at the start of a word, a combining mark. Where Python's
Unicode is not the version the program's table was made from, only the
characters that one of the two versions has yet to assign (by
DerivedAge.txt, beside DerivedCoreProperties.txt) may differ; the test
lists every difference. With the same version, the table in the source,
between its markers, must be what its generator writes.
Usage: unicode_test.py PROGRAM MAIN_CPP GENERATOR DERIVEDCOREPROPERTIES"""

import os
import re
import subprocess
import sys
import unicodedata

PREFIX = "maggiorenni:-:{line}: eta' non valida \""
SUFFIX = "\": inserire un numero intero"


def version_of(text):
    return tuple(int(part) for part in text.split("."))


def ages(path):
    """The version that assigned each code point that DerivedAge.txt lists."""
    assigned = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = [field.strip() for field in line.split("#")[0].split(";")]
            if len(fields) == 2:
                first, _, last = fields[0].partition("..")
                for c in range(int(first, 16), int(last or first, 16) + 1):
                    assigned[c] = version_of(fields[1])
    return assigned


def ignorables(path):
    points = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = [field.strip() for field in line.split("#")[0].split(";")]
            if fields[-1] == "Default_Ignorable_Code_Point":
                first, _, last = fields[0].partition("..")
                points.update(range(int(first, 16), int(last or first, 16) + 1))
    return points


def escaped(c, at_start, ignorable):
    category = unicodedata.category(chr(c))
    noncharacter = 0xFDD0 <= c <= 0xFDEF or (c & 0xFFFE) == 0xFFFE
    return (category in ("Cf", "Zl", "Zp", "Co") or (category == "Zs" and c != 0x20) or noncharacter
            or c in ignorable or (at_start and category in ("Mn", "Mc", "Me")))


def shown(c, at_start, ignorable):
    if not escaped(c, at_start, ignorable):
        return chr(c)
    return f"\\u{c:04x}" if c <= 0xFFFF else f"\\U{c:08x}"


def main():
    program, table, generator, properties = sys.argv[1:5]
    ignorable = ignorables(properties)
    assigned = ages(os.path.join(os.path.dirname(properties), "DerivedAge.txt"))
    with open(table, encoding="ascii") as f:
        source = f.read()
    committed = source[source.index("// BEGIN invisibili\n"):source.index("// END invisibili\n")]
    committed = committed.split("\n", 1)[1]
    version = re.search(r"from Unicode ([0-9.]+);", committed).group(1)
    same = unicodedata.unidata_version == version
    if same and subprocess.run([sys.executable, generator, "--print", properties],
                               capture_output=True, text=True, check=True).stdout != committed:
        print(f"the table in {table} is not what {generator} writes")
        return 1
    points = [c for c in range(0xA0, 0x110000) if not 0xD800 <= c <= 0xDFFF]
    data = ("Mario\n" + "\n".join(chr(c) * 2 for c in points) + "\n20 1\n").encode("utf-8")
    run = subprocess.run([program], input=data, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         check=False)
    if run.returncode != 2:
        print(f"exit status {run.returncode}, not 2")
        return 1
    messages = run.stderr.decode("utf-8").split("\n")
    if messages[-1] != "" or len(messages) - 1 != len(points):
        print(f"{len(messages) - 1} messages for {len(points)} words")
        return 1
    differ = []
    for line, (c, message) in enumerate(zip(points, messages), start=2):
        if message != (PREFIX.format(line=line) + shown(c, True, ignorable) +
                       shown(c, False, ignorable) + SUFFIX):
            differ.append((c, message))
    print(f"Python's Unicode {unicodedata.unidata_version}, the program's {version}: "
          f"{len(differ)} of {len(points)} words shown otherwise")
    older = min(version_of(unicodedata.unidata_version), version_of(version))
    allowed = 0
    for c, message in differ:
        # A character that the older of the two versions has yet to assign.
        newer = not same and (c not in assigned or assigned[c] > older)
        print(f"  U+{c:04X} ({unicodedata.category(chr(c))}){': allowed' if newer else ''}:"
              f" {message!r}")
        allowed += newer
    return 0 if allowed == len(differ) else 1


if __name__ == "__main__":
    sys.exit(main())
