/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The maggiorenni authors */
/* The I/O limit the program is measured against: it reads its input in
 * 64 KiB blocks and writes the very bytes the program writes for it (read
 * from the file named by its argument), in 64 KiB blocks, one beside each
 * read while any are left, without looking at a byte of either. No program
 * that reads that input and writes that output can do less.
 * Usage: limit OUTPUT < INPUT */

#include <fcntl.h>
#include <unistd.h>

static char in[1 << 16];
static char out[1 << 16];

static int put(int fd, const char *text, ssize_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, text, (size_t)size);
        if (n <= 0) {
            return -1;
        }
        text += n;
        size -= n;
    }
    return 0;
}

int main(int argc, char **argv)
{
    int output;
    ssize_t got = 1;
    ssize_t n;
    if (argc != 2 || (output = open(argv[1], O_RDONLY)) < 0) {
        return 2;
    }
    while ((n = read(0, in, sizeof in)) > 0) {
        if (got > 0 && (got = read(output, out, sizeof out)) > 0 && put(1, out, got) != 0) {
            return 1;
        }
    }
    while (got > 0 && (got = read(output, out, sizeof out)) > 0) {
        if (put(1, out, got) != 0) {
            return 1;
        }
    }
    return n < 0 || got < 0 ? 1 : 0;
}
