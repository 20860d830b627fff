// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The maggiorenni authors
//
// A person answering each prompt only once it is shown, through pipes and at
// a terminal. A prompt left unshown makes the test time out, not hang.

#include "injection.hpp"
#include "process.hpp"
#include "texts.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr int step_timeout_ms = 10000;
constexpr std::size_t until_closed = std::numeric_limits<std::size_t>::max();

// Waits until `fd` has written `expected` in all, and checks every byte.
void await(int fd, std::string& seen, const std::string& expected)
{
    ASSERT_TRUE(read_until(fd, seen, expected.size(), step_timeout_ms))
        << "still waiting for: " << expected.substr(seen.size()) << "\nafter: " << seen;
    ASSERT_EQ(seen, expected);
}

// Reads what is left until the program closes its end, then checks it all.
void await_end(int fd, std::string& seen, const std::string& expected)
{
    ASSERT_TRUE(read_until(fd, seen, until_closed, step_timeout_ms)) << "seen: " << seen;
    ASSERT_EQ(seen, expected);
}

int exit_status(pid_t pid)
{
    Result r;
    wait_for(pid, r, step_timeout_ms);
    return r.status;
}

// The program with a pipe for each standard stream.
struct Pipes {
    Pipe in = make_pipe();
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    pid_t pid = spawn(Stdio{in[0], out[1], err[1]});

    Pipes()
    {
        close(in[0]);
        close(out[1]);
        close(err[1]);
    }
    Pipes(const Pipes&) = delete;
    Pipes(Pipes&&) = delete;
    Pipes& operator=(const Pipes&) = delete;
    Pipes& operator=(Pipes&&) = delete;
    ~Pipes()
    {
        close(in[1]);
        close(out[0]);
        close(err[0]);
    }

    std::string seen;     // standard output so far
    std::string expected; // what it must be

    // Waits for `prompts` to follow what was shown so far, then types `typed`.
    void answer(const std::string& prompts, const std::string& typed)
    {
        expected += prompts;
        ASSERT_NO_FATAL_FAILURE(await(out[0], seen, expected));
        write_all(in[1], typed);
    }
};

TEST(Interactive, PipesShowEachPromptBeforeWaiting)
{
    Pipes p;
    std::string err;
    ASSERT_NO_FATAL_FAILURE(p.answer(nome, "Mario\n"));
    ASSERT_NO_FATAL_FAILURE(p.answer(eta, "20\n"));
    ASSERT_NO_FATAL_FAILURE(p.answer(finito, "0\n"));
    // A whole turn typed ahead on one line still shows all its prompts.
    ASSERT_NO_FATAL_FAILURE(p.answer(nome, "Luigi 15 0\n"));
    ASSERT_NO_FATAL_FAILURE(p.answer(eta + finito + nome, "Ada\n"));
    // A bad word gets its message, then the same prompt again.
    ASSERT_NO_FATAL_FAILURE(p.answer(eta, "abc\n"));
    ASSERT_NO_FATAL_FAILURE(await(p.err[0], err, eta_non_valida("abc", 6)));
    ASSERT_NO_FATAL_FAILURE(p.answer(eta, "30\n"));
    ASSERT_NO_FATAL_FAILURE(p.answer(finito, "1\n"));

    ASSERT_NO_FATAL_FAILURE(await_end(p.out[0], p.seen, p.expected + risultato(2)));
    ASSERT_NO_FATAL_FAILURE(await_end(p.err[0], err, eta_non_valida("abc", 6)));
    EXPECT_EQ(exit_status(p.pid), 2);
}

TEST(Interactive, PipeClosedMidListEndsWithTheCountSoFar)
{
    Pipes p;
    std::string err;
    ASSERT_NO_FATAL_FAILURE(p.answer(nome, "Mario 20 0\n"));
    p.expected += eta + finito + nome;
    ASSERT_NO_FATAL_FAILURE(await(p.out[0], p.seen, p.expected));
    close(p.in[1]);
    p.in[1] = -1;
    ASSERT_NO_FATAL_FAILURE(await_end(p.out[0], p.seen, p.expected + risultato(1)));
    ASSERT_NO_FATAL_FAILURE(await_end(p.err[0], err, terminato));
    EXPECT_EQ(exit_status(p.pid), 1);
}

// A client that keeps its end open after the last answer, waiting for the
// result, gets it at once and no message.
TEST(Interactive, ResultWithoutWaitingAfterTheEnd)
{
    Pipes p;
    std::string err;
    ASSERT_NO_FATAL_FAILURE(p.answer(nome, "Mario 20 1\n"));
    ASSERT_NO_FATAL_FAILURE(await_end(p.out[0], p.seen, p.expected + eta + finito + risultato(1)));
    ASSERT_NO_FATAL_FAILURE(await_end(p.err[0], err, ""));
    EXPECT_EQ(exit_status(p.pid), 0);
}

// Of a stream, at most two blocks past the data at hand are looked at once
// the list is finished, so that a writer that never stops cannot hold the
// result back: a word further on is not met, though it is there already.
// A word cut there, or by what has arrived of it while its writer goes on,
// is shown as cut, before any character it cuts.
TEST(Interactive, StreamLookedAtForTwoBlocksPastTheEnd)
{
    const std::size_t bound = std::size_t{3} << 16U;
    const std::string word(200, 'L');
    const std::string zwsp = "\xe2\x80\x8b"; // U+200B
    struct Stream {
        const char* what;
        std::string input;
        bool writer_goes_on; // its end stays open until the program has ended
        std::string err;
    };
    const auto at = [](std::size_t offset, const std::string& rest) {
        std::string input = "Mario 20 1";
        return input.append(offset - input.size(), ' ').append(rest);
    };
    const std::vector<Stream> streams = {
        {"a word inside the bound", at(bound - 10, "Luigi 30 1\n"), false, oltre("Luigi")},
        {"a word past the bound", at(bound + 10, "Luigi 30 1\n"), false, ""},
        {"a word across the bound", at(bound - 50, word), false, oltre(word.substr(0, 50) + "...")},
        {"a word up to the bound", at(bound - 5, "Luigi 30 1\n"), false, oltre("Luigi...")},
        {"a character across the bound", at(bound - 4, "ab" + zwsp), false, oltre("ab...")},
        {"a word not arrived whole", "Mario 20 1 Lu", true, oltre("Lu...")},
        {"a character not arrived whole", "Mario 20 1 \xe2\x80", true, oltre("...")},
        {"a word arrived whole", "Mario 20 1 Luigi ", true, oltre("Luigi")},
    };
    for (const Stream& stream : streams) {
        SCOPED_TRACE(stream.what);
        Pipe in = make_pipe();
        if (!holds_a_mebibyte(in[1])) {
            close(in[0]);
            close(in[1]);
            GTEST_SKIP() << "a pipe cannot hold 1 MiB here";
        }
        write_all(in[1], stream.input);
        if (!stream.writer_goes_on) {
            close(in[1]);
        }
        Pipe out = make_pipe();
        Pipe err = make_pipe();
        const pid_t pid = spawn(Stdio{in[0], out[1], err[1]});
        close(in[0]);
        close(out[1]);
        close(err[1]);
        std::string seen;
        std::string said;
        ASSERT_NO_FATAL_FAILURE(await_end(out[0], seen, turno + risultato(1)));
        ASSERT_NO_FATAL_FAILURE(await_end(err[0], said, stream.err));
        EXPECT_EQ(exit_status(pid), 0);
        if (stream.writer_goes_on) {
            close(in[1]);
        }
        close(out[0]);
        close(err[0]);
    }
}

// A word whose end has not arrived yet: the prompts written since the last
// wait must show before the program waits for the rest of it.
TEST(Interactive, PipesShowThePromptsBeforeWaitingInsideAWord)
{
    Pipes p;
    // A number's digits across two reads, a zero the first of the second.
    ASSERT_NO_FATAL_FAILURE(p.answer(nome, "Mario 10"));
    ASSERT_NO_FATAL_FAILURE(p.answer(eta, "0 0 Lu"));
    ASSERT_NO_FATAL_FAILURE(p.answer(finito + nome, "igi 15 1\n"));
    ASSERT_NO_FATAL_FAILURE(await_end(p.out[0], p.seen, p.expected + eta + finito + risultato(1)));
    EXPECT_EQ(exit_status(p.pid), 0);
}

// A pseudo-terminal: the program's own terminal, echoing what is typed,
// or showing its output only, with standard input from `input`.
struct Terminal {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    pid_t pid = -1;

    // The program's own terminal (`input` -1), or its output's with
    // standard input from `input`; -2: a terminal only, for a program
    // started by the test itself.
    explicit Terminal(int input = -1, const Options& options = {})
    {
        if (input == -2) {
            return;
        }
        const int slave = open_slave();
        pid = input < 0 ? spawn(Stdio{slave, slave, slave, true}, options)
                        : spawn(Stdio{input, slave, slave, false}, options);
        close(slave);
    }

    // The program's own terminal, set up by `before` (given both ends)
    // before the program starts, with standard error opened as /dev/tty
    // where `err_dev_tty`.
    template <typename Before> Terminal(Before before, bool err_dev_tty)
    {
        const int slave = open_slave();
        before(master, slave);
        pid = spawn(Stdio{slave, slave, slave, true, err_dev_tty});
        close(slave);
    }

    [[nodiscard]] int open_slave() const
    {
        EXPECT_GE(master, 0);
        EXPECT_EQ(grantpt(master), 0);
        EXPECT_EQ(unlockpt(master), 0);
        const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(slave, 0);
        return slave;
    }
    Terminal(const Terminal&) = delete;
    Terminal(Terminal&&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    Terminal& operator=(Terminal&&) = delete;
    ~Terminal()
    {
        close(master);
    }
};

// What the screen shows of a typed line: the terminal echoes it and turns
// each line break into a carriage return and a line feed.
std::string screen(std::string text)
{
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.replace(at, 1, "\r\n");
    }
    return text;
}

// A message that starts a line of its own, after a prompt. (Built with
// append: GCC 12 sees a false overlap in "\n" + a temporary string.)
std::string on_a_new_line(const std::string& message)
{
    return std::string("\n").append(message);
}

TEST(Interactive, TerminalShowsEachPromptBeforeWaiting)
{
    Terminal t;
    std::string seen;
    std::string expected;
    auto answer = [&](const std::string& prompts, const std::string& typed) {
        expected += screen(prompts);
        ASSERT_NO_FATAL_FAILURE(await(t.master, seen, expected));
        write_all(t.master, typed);
        expected += screen(typed);
    };

    ASSERT_NO_FATAL_FAILURE(answer(nome, "Mario\n"));
    ASSERT_NO_FATAL_FAILURE(answer(eta, "20\n"));
    ASSERT_NO_FATAL_FAILURE(answer(finito, "0\n"));
    ASSERT_NO_FATAL_FAILURE(answer(nome, "Luigi 15 0\n"));
    ASSERT_NO_FATAL_FAILURE(answer(eta + finito + nome, "Ada\n"));
    ASSERT_NO_FATAL_FAILURE(answer(eta, "diciotto\n"));
    ASSERT_NO_FATAL_FAILURE(answer(eta_non_valida("diciotto", senza_riga) + eta, "18\n"));
    ASSERT_NO_FATAL_FAILURE(answer(finito, "1\n"));

    ASSERT_NO_FATAL_FAILURE(await_end(t.master, seen, expected + screen(risultato(2))));
    EXPECT_EQ(exit_status(t.pid), 2);
}

// A person at the terminal, who answers each prompt once it is shown and
// sees what the terminal echoes.
struct Person {
    Terminal t;
    std::string seen;
    std::string expected;

    Person() = default;
    // At a terminal set up as for Terminal's own.
    template <typename Before> Person(Before before, bool err_dev_tty) : t(before, err_dev_tty) {}

    // Waits for `shown` after what was shown so far, then types `typed`.
    void answer(const std::string& shown, const std::string& typed)
    {
        expected += screen(shown);
        ASSERT_NO_FATAL_FAILURE(await(t.master, seen, expected));
        write_all(t.master, typed);
        // Ctrl-D is not echoed.
        std::string echo = typed;
        echo.erase(std::remove(echo.begin(), echo.end(), '\x04'), echo.end());
        expected += screen(echo);
    }

    // The same at a terminal that does not echo.
    void answer_unseen(const std::string& shown, const std::string& typed)
    {
        expected += screen(shown);
        ASSERT_NO_FATAL_FAILURE(await(t.master, seen, expected));
        write_all(t.master, typed);
    }

    // Waits for the program to end with `shown` last, and for its status.
    void ends(const std::string& shown, int status)
    {
        ASSERT_NO_FATAL_FAILURE(await_end(t.master, seen, expected + screen(shown)));
        EXPECT_EQ(exit_status(t.pid), status);
    }
};

TEST(Interactive, CtrlDAtATerminalPromptEndsTheList)
{
    Person p;
    ASSERT_NO_FATAL_FAILURE(p.answer(nome, "Mario 20\n"));
    ASSERT_NO_FATAL_FAILURE(p.answer(eta + finito, "\x04"));
    // The message starts a line of its own, not the prompt's.
    p.ends(on_a_new_line(terminato) + risultato(1), 1);
}

// At the terminal every message starts a line, wherever the cursor was.
TEST(Interactive, MessagesStartALineOfTheirOwn)
{
    Person p;
    ASSERT_NO_FATAL_FAILURE(p.answer(nome, "Mario\n"));
    // The letters left after the age meet the next prompt on its own line.
    ASSERT_NO_FATAL_FAILURE(p.answer(eta, "20anni\n"));
    ASSERT_NO_FATAL_FAILURE(p.answer(
        finito + on_a_new_line(risposta_dopo_eta("anni", 20, senza_riga)) + finito, "0\n"));
    // The second word of a name, likewise.
    ASSERT_NO_FATAL_FAILURE(p.answer(nome, "Mario Rossi\n"));
    // A bad word on a line of its own needs no extra line break.
    ASSERT_NO_FATAL_FAILURE(
        p.answer(eta + on_a_new_line(eta_dopo_nome("Rossi", senza_riga)) + eta, "abc\n"));
    ASSERT_NO_FATAL_FAILURE(p.answer(eta_non_valida("abc", senza_riga) + eta, "30 1\n"));
    // The prompt after the echo leaves the cursor inside a line.
    p.ends(finito + on_a_new_line(risultato(2)), 2);
}

// A result line after an answer whose echo did not end the line.
TEST(Interactive, ResultLineAfterCtrlDStartsALine)
{
    Person p;
    ASSERT_NO_FATAL_FAILURE(p.answer(nome, "Mario 20\n"));
    // The first Ctrl-D hands over "1" without a line break, the second ends
    // the input, and with it the number.
    ASSERT_NO_FATAL_FAILURE(p.answer(eta + finito, "1\x04"));
    ASSERT_NO_FATAL_FAILURE(p.answer("", "\x04"));
    p.ends(on_a_new_line(risultato(1)), 0);
}

// The program's terminal as standard input and one of standard output and
// standard error, the other a pipe, as with 2>file or >file at a shell.
struct HalfTerminal {
    Terminal t{-2};
    Pipe pipe = make_pipe();
    pid_t pid = -1;
    std::string seen;
    std::string piped;

    explicit HalfTerminal(bool err_to_pipe)
    {
        const int slave = t.open_slave();
        pid = spawn(err_to_pipe ? Stdio{slave, slave, pipe[1], true}
                                : Stdio{slave, pipe[1], slave, true});
        close(slave);
        close(pipe[1]);
    }
    HalfTerminal(const HalfTerminal&) = delete;
    HalfTerminal(HalfTerminal&&) = delete;
    HalfTerminal& operator=(const HalfTerminal&) = delete;
    HalfTerminal& operator=(HalfTerminal&&) = delete;
    ~HalfTerminal()
    {
        close(pipe[0]);
    }
};

// With standard error elsewhere, the echo still moves standard output's
// cursor: the result line after "1" and Ctrl-D twice starts a line.
TEST(Interactive, EchoSeenByStandardOutputAlone)
{
    HalfTerminal h(true);
    ASSERT_NO_FATAL_FAILURE(await(h.t.master, h.seen, nome));
    write_all(h.t.master, "Mario 20\n");
    ASSERT_NO_FATAL_FAILURE(await(h.t.master, h.seen, nome + screen("Mario 20\n") + eta + finito));
    write_all(h.t.master, "1\x04");
    ASSERT_NO_FATAL_FAILURE(
        await(h.t.master, h.seen, nome + screen("Mario 20\n") + eta + finito + "1"));
    write_all(h.t.master, "\x04");
    ASSERT_NO_FATAL_FAILURE(await_end(h.t.master, h.seen,
                                      nome + screen("Mario 20\n") + eta + finito + "1" +
                                          screen(on_a_new_line(risultato(1)))));
    ASSERT_NO_FATAL_FAILURE(await_end(h.pipe[0], h.piped, ""));
    EXPECT_EQ(exit_status(h.pid), 0);
}

// With standard output elsewhere, the echo moves standard error's cursor:
// a message after a word ended by Ctrl-D starts a line.
TEST(Interactive, EchoSeenByStandardErrorAlone)
{
    HalfTerminal h(false);
    ASSERT_NO_FATAL_FAILURE(await(h.pipe[0], h.piped, nome));
    write_all(h.t.master, "Mario abc\x04");
    ASSERT_NO_FATAL_FAILURE(await(h.t.master, h.seen, "Mario abc"));
    write_all(h.t.master, "\x04");
    ASSERT_NO_FATAL_FAILURE(await_end(
        h.t.master, h.seen,
        "Mario abc" + screen(on_a_new_line(eta_dopo_nome("abc", senza_riga)) + terminato)));
    ASSERT_NO_FATAL_FAILURE(await_end(h.pipe[0], h.piped, nome + eta + eta + risultato(0)));
    EXPECT_EQ(exit_status(h.pid), 1);
}

// Lines typed and echoed before the program starts, so before every
// prompt: where the echo is not where the prompts left the cursor, each
// message and the result line still start a line of their own; and lines
// typed ahead past the end of the list are told, not read.
TEST(Interactive, LinesPastedBeforeTheProgramReads)
{
    struct Paste {
        std::string pasted;
        std::string shown;
        int status;
    };
    const std::vector<Paste> pastes = {
        {"Mario\nabc\n20\n1\n",
         nome + eta + on_a_new_line(eta_non_valida("abc", senza_riga)) + eta + finito +
             on_a_new_line(risultato(1)),
         2},
        {"Mario 20 1\nLuigi 30 1\n",
         turno + on_a_new_line(oltre("Luigi", senza_riga)) + risultato(1), 0},
        // The name glued to the answer is told before its own question.
        {"Ada 30 0o\n20 1\n",
         turno + on_a_new_line(attaccato("o", senza_riga)) + turno + on_a_new_line(risultato(2)),
         0},
    };
    for (const Paste& paste : pastes) {
        Terminal t(
            [&paste](int master, int /*slave*/) {
                std::string echo;
                write_all(master, paste.pasted);
                ASSERT_NO_FATAL_FAILURE(await(master, echo, screen(paste.pasted)));
            },
            false);
        std::string seen;
        ASSERT_NO_FATAL_FAILURE(await_end(t.master, seen, screen(paste.shown)));
        EXPECT_EQ(exit_status(t.pid), paste.status);
    }
}

TEST(Interactive, TerminalThatDoesNotEcho)
{
    Person p(
        [](int /*master*/, int slave) {
            termios modes{};
            ASSERT_EQ(tcgetattr(slave, &modes), 0);
            modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            ASSERT_EQ(tcsetattr(slave, TCSANOW, &modes), 0);
        },
        false);
    ASSERT_NO_FATAL_FAILURE(p.answer_unseen(nome, "Mario\n"));
    ASSERT_NO_FATAL_FAILURE(p.answer_unseen(eta, "abc\n"));
    ASSERT_NO_FATAL_FAILURE(
        p.answer_unseen(on_a_new_line(eta_non_valida("abc", senza_riga)) + eta, "20 1\n"));
    p.ends(finito + on_a_new_line(risultato(1)), 2);
}

// Standard error opened as /dev/tty: another device number, one terminal.
TEST(Interactive, StandardErrorOpenedAsDevTty)
{
    Person p([](int, int) {}, true);
    ASSERT_NO_FATAL_FAILURE(p.answer(nome, "Mario abc 20 1\n"));
    p.ends(eta + on_a_new_line(eta_dopo_nome("abc", senza_riga)) + eta + finito +
               on_a_new_line(risultato(1)),
           2);
}

// Once the input has ended it stays ended, even if the person types on.
TEST(Interactive, EndOfInputAtATerminalStays)
{
    Person p;
    // The first Ctrl-D hands over "20" without a line break, the second
    // ends the input; what follows is never read.
    ASSERT_NO_FATAL_FAILURE(p.answer(nome, "Mario 20\x04"));
    ASSERT_NO_FATAL_FAILURE(p.answer(eta, "\x04"));
    // The terminal hands over "1" only after the end, whenever it is typed;
    // its echo may come anywhere among the program's last words.
    write_all(p.t.master, "1\n");
    ASSERT_TRUE(read_until(p.t.master, p.seen, until_closed, step_timeout_ms));
    // The echo may even fall between the message and the result line.
    const std::size_t message = p.seen.find(screen(on_a_new_line(terminato)));
    EXPECT_NE(message, std::string::npos) << p.seen;
    EXPECT_NE(p.seen.find(screen(risultato(1)), message), std::string::npos) << p.seen;
    EXPECT_EQ(exit_status(p.t.pid), 1);
}

// What is typed through a pipe is not echoed: a message after a prompt
// still starts a line of its own.
TEST(Interactive, MessageAfterAPromptWhenTheInputIsNotEchoed)
{
    Pipe in = make_pipe();
    Terminal t(in[0]);
    close(in[0]);
    std::string seen;
    ASSERT_NO_FATAL_FAILURE(await(t.master, seen, nome));
    write_all(in[1], "Mario\n");
    ASSERT_NO_FATAL_FAILURE(await(t.master, seen, nome + eta));
    write_all(in[1], "abc\n");
    const std::string asked_again =
        nome + eta + screen(on_a_new_line(eta_non_valida("abc", 2))) + eta;
    ASSERT_NO_FATAL_FAILURE(await(t.master, seen, asked_again));
    write_all(in[1], "30 1\n");
    close(in[1]);
    // Nothing typed shows there, so the result line stays after the prompt.
    ASSERT_NO_FATAL_FAILURE(await_end(t.master, seen, asked_again + finito + screen(risultato(1))));
    EXPECT_EQ(exit_status(t.pid), 2);
}

// Standard output and standard error on two terminals: a message starts
// where the other terminal's cursor is, at the start of a line, whatever
// the prompts did on the first.
TEST(Interactive, TwoTerminals)
{
    Terminal first(-2);
    Terminal second(-2);
    const int out = first.open_slave();
    const int err = second.open_slave();
    Pipe in = make_pipe();
    write_all(in[1], "Mario abc 20 1\n");
    close(in[1]);
    const pid_t pid = spawn(Stdio{in[0], out, err, false});
    close(in[0]);
    close(out);
    close(err);
    std::string seen;
    ASSERT_NO_FATAL_FAILURE(
        await_end(first.master, seen, nome + eta + eta + finito + screen(risultato(1))));
    std::string message;
    ASSERT_NO_FATAL_FAILURE(await_end(second.master, message, screen(eta_dopo_nome("abc"))));
    EXPECT_EQ(exit_status(pid), 2);
}

// At a terminal, the line that says arguments are ignored comes before the
// first question, on a line of its own.
TEST(Interactive, ArgumentsToldBeforeTheFirstQuestion)
{
    Options options;
    options.args = {"lista.txt"};
    Terminal t(-1, options);
    std::string seen;
    const std::string told = screen("maggiorenni: argomento ignorato \"lista.txt\": l'elenco si "
                                    "legge dallo standard input (per un file: maggiorenni < "
                                    "FILE)\n");
    ASSERT_NO_FATAL_FAILURE(await(t.master, seen, told + nome));
    write_all(t.master, "Mario 20 1\n");
    ASSERT_NO_FATAL_FAILURE(await_end(t.master, seen,
                                      told + nome + screen("Mario 20 1\n") + eta + finito +
                                          screen(on_a_new_line(risultato(1)))));
    EXPECT_EQ(exit_status(t.pid), 0);
}

// A terminal that hangs up while the program waits for an answer, with
// standard error elsewhere: the failed read or the end of the input, which
// came after the prompts the person saw, is told there before the failed
// write.
TEST(Interactive, TerminalThatHangsUp)
{
    Terminal t(-2);
    const int slave = t.open_slave();
    Pipe err = make_pipe();
    const pid_t pid = spawn(Stdio{slave, slave, err[1], false});
    close(slave);
    close(err[1]);
    std::string seen;
    ASSERT_NO_FATAL_FAILURE(await(t.master, seen, nome));
    write_all(t.master, "Mario 20\n");
    ASSERT_NO_FATAL_FAILURE(await(t.master, seen, nome + screen("Mario 20\n") + eta + finito));
    close(t.master);
    t.master = -1;
    // The hung-up terminal gives the read waiting there an error or the end
    // of the input, as the hang-up meets the read.
    std::string message;
    ASSERT_TRUE(read_until(err[0], message, until_closed, step_timeout_ms));
    close(err[0]);
    EXPECT_TRUE(message == lettura(eio) + scrittura(eio) || message == terminato + scrittura(eio))
        << message;
    EXPECT_EQ(exit_status(pid), 1);
}

// After a failed write, the cursor is where the last text that reached the
// terminal left it: at the start, after the first prompt, or at the start
// of the line after a message.
using TerminalFaults = Injected;

TEST_F(TerminalFaults, WriteFailureStartsALine)
{
    struct Run {
        std::string input;
        int bytes; // written before the failure
        std::string shown;
    };
    const std::vector<Run> runs = {
        {"Mario 20 1\n", 0, screen(scrittura(enospc))},
        {"Mario 20 1\n", 6, nome + screen(on_a_new_line(scrittura(enospc)))},
        {fills_the_output_buffer, 6, nome + screen(on_a_new_line(scrittura(enospc)))},
        // No message for the dropped word once the questions before it
        // could not be written.
        {"Mario abc 20 1\n", 6, nome + screen(on_a_new_line(scrittura(enospc)))},
    };
    for (const Run& each : runs) {
        const int file = file_with(each.input);
        const Options options =
            injected(Input::File, {"GUASTO_SCRITTURA=" + std::to_string(ENOSPC) + ":" +
                                   std::to_string(each.bytes)});
        Terminal t(file, options);
        close(file);
        std::string seen;
        ASSERT_NO_FATAL_FAILURE(await_end(t.master, seen, each.shown));
        EXPECT_EQ(exit_status(t.pid), 1);
    }
}

} // namespace
} // namespace test
