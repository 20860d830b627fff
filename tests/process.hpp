// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The maggiorenni authors
//
// Runs the built program as a child process, as a user's shell would.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>

namespace test {

// Where the child's standard input comes from.
enum class Input {
    Pipe,      // written by the test through a pipe
    File,      // a regular file holding the input
    Closed,    // no descriptor 0 at all
    Directory, // a directory, which cannot be read
    WriteOnly, // a file open for writing only, as with 0>>file
};

// Where the child's standard output goes.
enum class Output {
    Pipe,       // a pipe of its own, read by the test
    Merged,     // the same pipe as standard error, as with 2>&1
    DevFull,    // /dev/full: every write fails
    Closed,     // no descriptor 1 at all
    BrokenPipe, // a pipe whose reading end is already closed
};

// Names for the tests' own names and messages.
std::ostream& operator<<(std::ostream& os, Input input);
std::ostream& operator<<(std::ostream& os, Output output);

struct Options {
    Input input = Input::Pipe;
    Output output = Output::Pipe;
    std::vector<std::string> args;   // after the program name
    std::vector<std::string> env;    // "NAME=value", added to the environment
    std::uint64_t address_space = 0; // a limit on the child's memory, in bytes
    std::uint64_t stack = 0;         // a limit on the child's stack, in bytes
    std::size_t keep = 0;            // keep only the last `keep` bytes of output
    std::uint64_t hole = 0;          // a file input goes on with this many NULs, taking no disk
    bool rest = false;               // of a file input, keep what its next reader gets
    bool sigpipe_ignored = false;    // the child starts with SIGPIPE ignored
    int timeout_ms = 60000;          // then the child is killed
};

struct Result {
    std::string out; // standard output (with standard error, when merged)
    std::string err;
    std::uint64_t out_bytes = 0; // all that standard output carried
    int status = -1;             // exit status, or -1 when killed
    int signal = 0;              // the signal that killed it, if any
    double cpu_seconds = 0;      // user and system time the child used
    std::string rest;            // what the file's next reader got, where asked
};

// An input too large to hold: `head`, `body` `times` over, then `tail`.
struct Feed {
    std::string head;
    std::string body;
    std::uint64_t times = 0;
    std::string tail;
};

// Whether the program runs under an emulator (MAGGIORENNI_EMULATED=1), whose
// own memory and stack no limit of the tests' can fit.
bool emulated();

// Runs the program on `input` and collects everything it writes.
Result run(const std::string& input, const Options& options = {});
Result run(const Feed& input, const Options& options = {});

// Runs the program with standard input `in`, which the caller keeps (so
// that a file's next reader can be run on it too), and standard output and
// error pipes of their own or, with `merged`, one new file for both, whose
// bytes are then `out`. (Of the options, as for spawn.)
Result run_on(int in, const Options& options = {}, bool merged = false);

// A regular file holding `input`, then `hole` NULs, open for reading from
// its start.
int file_with(const std::string& input, std::uint64_t hole = 0);

// All that `fd` gives from where it stands.
std::string read_all(int fd);

// Both ends of a pipe, closed on exec: [0] reads, [1] writes.
using Pipe = std::array<int, 2>;

Pipe make_pipe();

// Descriptors the child gets as 0, 1 and 2; -1 leaves one closed.
struct Stdio {
    int in = -1;
    int out = -1;
    int err = -1;
    bool controlling_terminal = false; // make `in` the child's terminal
    bool err_dev_tty = false;          // and standard error /dev/tty, opened anew
};

// Starts the program with these descriptors and returns its pid.
// (Of the options, only the arguments, environment and limits count.)
pid_t spawn(const Stdio& stdio, const Options& options = {});

// Waits for the child, killing it if it is still running after `timeout_ms`.
void wait_for(pid_t pid, Result& result, int timeout_ms);

// Reads from `fd` into `seen` until it holds at least `size` bytes, the
// other end closes or `timeout_ms` passes. Returns false on the timeout.
bool read_until(int fd, std::string& seen, std::size_t size, int timeout_ms);

// Writes all of `data` to `fd`.
void write_all(int fd, const std::string& data);

// Whether the pipe written by `fd` can be made to hold 1 MiB (Linux).
bool holds_a_mebibyte(int fd);

} // namespace test
