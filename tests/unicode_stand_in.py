#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
"""Runs unicode_test.py with Python's own Unicode data standing in as
another version of it, as on a system whose Python is newer than the
program's table; with --broken, against the program with one character,
assigned long before either version, shown as it is instead of escaped
(U+00AD), as from a broken table.
Usage: unicode_stand_in.py VERSION [--broken] UNICODE_TEST PROGRAM ARGS..."""

import os
import runpy
import sys
import tempfile
import types
import unicodedata


def main():
    version, *rest = sys.argv[1:]
    broken = rest[:1] == ["--broken"]
    if broken:
        rest = rest[1:]
    test, program, *args = rest
    stand_in = types.ModuleType("unicodedata")
    stand_in.category = unicodedata.category
    stand_in.unidata_version = version
    sys.modules["unicodedata"] = stand_in
    with tempfile.TemporaryDirectory() as work:
        if broken:
            # Its messages with U+00AD's escape undone.
            wrapper = os.path.join(work, "broken")
            with open(wrapper, "w", encoding="utf-8") as f:
                f.write(f"#!{sys.executable}\n"
                        "import subprocess, sys\n"
                        f"r = subprocess.run([{program!r}], stderr=subprocess.PIPE, check=False)\n"
                        "sys.stderr.buffer.write(r.stderr.replace(b'\\\\u00ad', b'\\xc2\\xad'))\n"
                        "sys.exit(r.returncode)\n")
            os.chmod(wrapper, 0o755)
            program = wrapper
        sys.argv = [test, program, *args]
        runpy.run_path(test, run_name="__main__")


if __name__ == "__main__":
    main()
