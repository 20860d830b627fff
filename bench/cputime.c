/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The maggiorenni authors */
/* Runs a program with its standard input from a file, its standard
 * output into a pipe that this process drains and its standard error into
 * /dev/null, and prints the program's own
 * CPU time (user plus system, from wait4, in seconds) and its peak resident
 * memory (KiB). With -c CPU, the program alone is pinned to that processor
 * (Linux), so that the drain, which the caller pins elsewhere, does not
 * share it. With -p, the program reads the input from a pipe instead,
 * which a child of this process fills, on this process's processor.
 * Usage: cputime [-c CPU] [-p] INPUT PROGRAM [ARG...] */

#define _GNU_SOURCE
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static char drain[1 << 16];

/* Copies the file INPUT into the descriptor `to`, and exits. */
static void feed(const char *input, int to)
{
    int from = open(input, O_RDONLY);
    ssize_t n;
    while (from >= 0 && (n = read(from, drain, sizeof drain)) > 0) {
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, drain + done, (size_t)(n - done));
            if (w <= 0) {
                _exit(1);
            }
            done += w;
        }
    }
    _exit(from < 0 ? 1 : 0);
}

int main(int argc, char **argv)
{
    int first = 1;
    int cpu = -1;
    int fds[2];
    int piped[2] = {-1, -1};
    int status = 0;
    struct rusage usage;
    pid_t pid;
    pid_t feeder = -1;
    if (argc > 3 && strcmp(argv[1], "-c") == 0) {
        cpu = atoi(argv[2]);
        first = 3;
    }
    if (argc > first && strcmp(argv[first], "-p") == 0) {
        first++;
        if (pipe(piped) != 0 || (feeder = fork()) < 0) {
            return 1;
        }
        if (feeder == 0) {
            close(piped[0]);
            feed(argv[first], piped[1]);
        }
        close(piped[1]);
    }
    if (argc < first + 2 || pipe(fds) != 0) {
        fprintf(stderr, "usage: cputime [-c CPU] [-p] INPUT PROGRAM [ARG...]\n");
        return 2;
    }
    pid = fork();
    if (pid == 0) {
        int in = piped[0] >= 0 ? piped[0] : open(argv[first], O_RDONLY);
        int null = open("/dev/null", O_WRONLY);
#ifdef __linux__
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            (void)sched_setaffinity(0, sizeof set, &set);
        }
#endif
        if (in < 0 || null < 0 || dup2(in, 0) < 0 || dup2(fds[1], 1) < 0 || dup2(null, 2) < 0) {
            _exit(127);
        }
        close(fds[0]);
        close(fds[1]);
        if (in != 0) {
            close(in);
        }
        execv(argv[first + 1], argv + first + 1);
        _exit(127);
    }
    close(fds[1]);
    if (piped[0] >= 0) {
        close(piped[0]);
    }
    while (read(fds[0], drain, sizeof drain) > 0) {
    }
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 2 || (feeder > 0 && waitpid(feeder, NULL, 0) != feeder)) {
        fprintf(stderr, "cputime: %s failed\n", argv[first + 1]);
        return 1;
    }
    printf("%.6f %ld\n",
           (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 +
               (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6,
           usage.ru_maxrss);
    return 0;
}
