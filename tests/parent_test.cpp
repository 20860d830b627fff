// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The maggiorenni authors
//
// What a parent process may hand over: descriptors left non-blocking, and a
// small stack.

#include "injection.hpp"
#include "process.hpp"
#include "texts.hpp"

#include <chrono>
#include <limits>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr int timeout_ms = 10000;
constexpr std::size_t until_closed = std::numeric_limits<std::size_t>::max();

// Time enough for a program that spins to show it in its CPU time.
constexpr auto late = std::chrono::seconds(1);
constexpr double waiting_cpu_seconds = 0.25;

void set_non_blocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    ASSERT_GE(flags, 0);
    ASSERT_EQ(fcntl(fd, F_SETFL, flags | O_NONBLOCK), 0);
}

// Reads the rest of standard output after `seen`, and standard error, until
// the program closes them, then waits for it.
void finish(pid_t pid, int out, int err, std::string& seen, Result& r)
{
    ASSERT_TRUE(read_until(out, seen, until_closed, timeout_ms));
    ASSERT_TRUE(read_until(err, r.err, until_closed, timeout_ms));
    wait_for(pid, r, timeout_ms);
    close(out);
    close(err);
    r.out = seen;
}

// The input arrives a second after the first prompt: the program waits for
// it to be readable, without spinning, and loses none of it.
TEST(Parent, NonBlockingInputIsWaitedFor)
{
    Pipe in = make_pipe();
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    ASSERT_NO_FATAL_FAILURE(set_non_blocking(in[0]));
    const pid_t pid = spawn(Stdio{in[0], out[1], err[1]});
    close(in[0]);
    close(out[1]);
    close(err[1]);

    // The pipe stays open while the program waits: only data wakes it.
    std::string seen;
    ASSERT_TRUE(read_until(out[0], seen, nome.size(), timeout_ms));
    ASSERT_EQ(seen, nome);
    std::this_thread::sleep_for(late);
    write_all(in[1], "Mario 20 0\n");
    ASSERT_TRUE(read_until(out[0], seen, turno.size() + nome.size(), timeout_ms));
    ASSERT_EQ(seen, turno + nome);
    write_all(in[1], "Luigi 15 1\n");
    close(in[1]);

    Result r;
    ASSERT_NO_FATAL_FAILURE(finish(pid, out[0], err[0], seen, r));
    EXPECT_EQ(r.out, turno + turno + risultato(1));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_LT(r.cpu_seconds, waiting_cpu_seconds);
}

// A non-blocking input that a poll said was ready, but that is not when
// read (another reader took the data): the prompt goes out before the
// program waits, so the person who must answer it sees it.
using NotReadyAfterAll = Injected;

TEST_F(NotReadyAfterAll, PromptIsWrittenBeforeTheWait)
{
    Pipe in = make_pipe();
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    ASSERT_NO_FATAL_FAILURE(set_non_blocking(in[0]));
    const pid_t pid =
        spawn(Stdio{in[0], out[1], err[1]}, injected(Input::Pipe, {"GUASTO_PRONTO=1"}));
    close(in[0]);
    close(out[1]);
    close(err[1]);
    std::string seen;
    ASSERT_TRUE(read_until(out[0], seen, nome.size(), timeout_ms)) << "no prompt before the wait";
    ASSERT_EQ(seen, nome);
    write_all(in[1], "Mario 20 1\n");
    close(in[1]);
    Result r;
    ASSERT_NO_FATAL_FAILURE(finish(pid, out[0], err[0], seen, r));
    EXPECT_EQ(r.out, turno + risultato(1));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// The reader of standard output comes a second late, after the pipe has
// filled: every byte arrives once, in order.
TEST(Parent, NonBlockingOutputIsWaitedFor)
{
    const std::string input = times(60000, "Ada 30 0\n") + "Bea 10 1\n";
    const std::string expected = times(60001, turno) + risultato(60000);

    const int file = file_with(input);
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    ASSERT_NO_FATAL_FAILURE(set_non_blocking(out[1]));
    const pid_t pid = spawn(Stdio{file, out[1], err[1]});
    close(file);
    close(out[1]);
    close(err[1]);

    std::this_thread::sleep_for(late);
    std::string seen;
    Result r;
    ASSERT_NO_FATAL_FAILURE(finish(pid, out[0], err[0], seen, r));
    EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes of " << expected.size();
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_LT(r.cpu_seconds, waiting_cpu_seconds);
}

// As small a stack as cat(1) runs with.
TEST(Parent, SmallStackIsEnough)
{
#ifdef MAGGIORENNI_SANITIZE
    GTEST_SKIP() << "the sanitizers' runtime needs a larger stack of its own";
#endif
    if (emulated()) {
        GTEST_SKIP() << "an emulator gives the program a stack of its own";
    }
    Options options;
    options.stack = std::size_t{64} << 10U;
    const Result r = run("Mario 20 0 Luigi abc 15 1\n", options);
    EXPECT_EQ(r.out, turno + nome + eta + eta + finito + risultato(1));
    EXPECT_EQ(r.err, eta_dopo_nome("abc"));
    EXPECT_EQ(r.status, 2);
}

} // namespace
} // namespace test
