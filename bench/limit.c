/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The maggiorenni authors */
/* The I/O limit the program is measured against: it reads its input in
 * 64 KiB blocks and writes as many bytes as the program writes for it (the
 * count its argument gives), in 64 KiB blocks from a buffer filled once,
 * one beside each read while any are left, without looking at a byte of
 * either. A program that reads that input and writes that much output
 * makes at least these system calls, and copies no less.
 * Usage: limit BYTES < INPUT */

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char in[1 << 16];
static char out[1 << 16];

static int put(int fd, const char *text, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, text, size);
        if (n <= 0) {
            return -1;
        }
        text += n;
        size -= (size_t)n;
    }
    return 0;
}

/* Writes the next block of what is left, if any. */
static int next_block(unsigned long long *left)
{
    size_t size = *left < sizeof out ? (size_t)*left : sizeof out;
    *left -= size;
    return size > 0 ? put(1, out, size) : 0;
}

int main(int argc, char **argv)
{
    char *end = NULL;
    unsigned long long left;
    ssize_t n;
    if (argc != 2 || (left = strtoull(argv[1], &end, 10), *end != '\0')) {
        return 2;
    }
    memset(out, 'x', sizeof out);
    while ((n = read(0, in, sizeof in)) > 0) {
        if (next_block(&left) != 0) {
            return 1;
        }
    }
    while (left > 0) {
        if (next_block(&left) != 0) {
            return 1;
        }
    }
    return n < 0 ? 1 : 0;
}
