/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The maggiorenni authors */
/* Runs a program with its standard input from a file, its standard
 * output into a pipe that this process drains and its standard error into
 * /dev/null, and prints the program's own
 * CPU time (user plus system, from wait4, in seconds) and its peak resident
 * memory (KiB). With -c CPU, the program alone is pinned to that processor
 * (Linux), so that the drain, which the caller pins elsewhere, does not
 * share it. Usage: cputime [-c CPU] INPUT PROGRAM [ARG...] */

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

int main(int argc, char **argv)
{
    int first = 1;
    int cpu = -1;
    int fds[2];
    int status = 0;
    struct rusage usage;
    pid_t pid;
    if (argc > 3 && strcmp(argv[1], "-c") == 0) {
        cpu = atoi(argv[2]);
        first = 3;
    }
    if (argc < first + 2 || pipe(fds) != 0) {
        fprintf(stderr, "usage: cputime [-c CPU] INPUT PROGRAM [ARG...]\n");
        return 2;
    }
    pid = fork();
    if (pid == 0) {
        int in = open(argv[first], O_RDONLY);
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
        execv(argv[first + 1], argv + first + 1);
        _exit(127);
    }
    close(fds[1]);
    while (read(fds[0], drain, sizeof drain) > 0) {
    }
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 2) {
        fprintf(stderr, "cputime: %s failed\n", argv[first + 1]);
        return 1;
    }
    printf("%.6f %ld\n",
           (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 +
               (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6,
           usage.ru_maxrss);
    return 0;
}
