#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The maggiorenni authors
# Stands in for the program under test where it is built for another
# machine: MAGGIORENNI_PROGRAM names this script, and
#   CROSS_PROGRAM  is the program built for that machine,
#   CROSS_GUASTO   the tests' fault library built for it,
#   CROSS_RUN      how to run it: "qemu-s390x -L /usr/s390x-linux-gnu", or
#                  the machine's own ld.so with its --library-path.
# A test's LD_PRELOAD names the fault library built here; the target's
# takes its place, and the emulator or loader itself loads none.
set -eu
preload=
if [ -n "${LD_PRELOAD:-}" ]; then
    preload=$CROSS_GUASTO
fi
unset LD_PRELOAD
case $CROSS_RUN in
*qemu-*) exec $CROSS_RUN ${preload:+-E "LD_PRELOAD=$preload"} "$CROSS_PROGRAM" "$@" ;;
*) exec $CROSS_RUN ${preload:+--preload "$preload"} "$CROSS_PROGRAM" "$@" ;;
esac
