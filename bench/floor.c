/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The maggiorenni authors */
/* The floor the program is measured against: the same dialogue on
 * well-formed input, in plain C with nothing in the way. It reads and writes
 * 64 KiB blocks and walks the input bytes once; it checks nothing and takes
 * no sign, so no real program can be faster by much. */

#include <string.h>
#include <unistd.h>

static char in[1 << 16];
static char out[1 << 16];
static size_t used;

static int flush_out(void)
{
    size_t done = 0;
    while (done < used) {
        ssize_t n = write(1, out + done, used - done);
        if (n <= 0) {
            return -1;
        }
        done += (size_t)n;
    }
    used = 0;
    return 0;
}

static void put(const char *text, size_t size)
{
    if (used + size > sizeof out) {
        flush_out();
    }
    memcpy(out + used, text, size);
    used += size;
}

#define PUT(text) put(text, sizeof text - 1)

int main(void)
{
    long long conta = 0;
    long long numero = 0;
    int campo = 0; /* 0 the name, 1 the age, 2 the answer */
    int in_word = 0;
    int done = 0;
    char digits[24];
    char *d = digits + sizeof digits;
    unsigned long long rest;

    PUT("Nome: ");
    while (!done) {
        ssize_t n = read(0, in, sizeof in);
        ssize_t i;
        if (n <= 0) {
            n = 1;
            in[0] = ' ';
            done = 1;
        }
        for (i = 0; i < n; ++i) {
            unsigned char c = (unsigned char)in[i];
            if (c != ' ' && (c < '\t' || c > '\r')) {
                in_word = 1;
                numero = numero * 10 + (c - '0');
                continue;
            }
            if (!in_word) {
                continue;
            }
            in_word = 0;
            if (campo == 0) {
                PUT("Eta': ");
            } else if (campo == 1) {
                conta += numero > 17;
                PUT("Elenco finito: 0=no, 1 = si ? ");
            } else if (numero != 0) {
                done = 1;
                break;
            } else {
                PUT("Nome: ");
            }
            campo = (campo + 1) % 3;
            numero = 0;
        }
    }

    PUT("I maggiorenni sono = ");
    rest = (unsigned long long)conta;
    do {
        *--d = (char)('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    put(d, (size_t)(digits + sizeof digits - d));
    PUT("\n");
    return flush_out() == 0 ? 0 : 1;
}
