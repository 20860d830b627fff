// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The maggiorenni authors
//
// Faults of the system under the program, caused for real or injected with
// the tests' own LD_PRELOAD library: failed, interrupted and short reads and
// writes, and how many system calls a long input costs.

#include "injection.hpp"
#include "process.hpp"
#include "texts.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace test {
namespace {

constexpr std::size_t block = 65536;

// A list of persons, each on a line of 16 bytes, so that a block of input
// holds 4096 whole persons. Every other person is of age.
constexpr std::size_t line_bytes = 16;

std::string persons(std::size_t count, bool finished)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        text.append("P").append(9 - number.size(), '0').append(number);
        text.append(i % 2 == 0 ? " 30" : " 10");
        text.append(finished && i + 1 == count ? " 1\n" : " 0\n");
    }
    return text;
}

// What the program writes for the first `count` persons of that list.
std::string turns(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += turno;
    }
    return text;
}

long long adults(std::size_t count)
{
    return static_cast<long long>((count + 1) / 2);
}

// How many reads of standard input and writes to standard output a run
// made; -1 each where the system did not load the library.
struct Calls {
    long reads = -1;
    long writes = -1;
    long messages = -1; // writes to standard error
    std::string order;  // of the writes: 1 for standard output, 2 for standard error
};

// (A file of `input`, then a hole of `hole` NULs; with `faults` too.)
Calls counting(const std::string& input, Result& r, std::uint64_t hole = 0,
               std::vector<std::string> faults = {})
{
    std::string path = "/tmp/maggiorenni-conta-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0) {
        close(fd);
    }
    faults.push_back("GUASTO_CONTA=" + path);
    Options options = injected(Input::File, std::move(faults));
    options.hole = hole;
    r = run(input, options);
    Calls calls;
    std::ifstream file(path);
    std::string word;
    file >> word >> calls.reads >> word >> calls.writes >> word >> calls.messages >> word >>
        calls.order;
    unlink(path.c_str());
    return calls;
}

// A read that fails after `bytes` bytes: the persons read until then count,
// and the program says that it could not read.
struct ReadFault {
    const char* name;
    int error;
    std::size_t bytes;
    std::string cause;
};

void PrintTo(const ReadFault& fault, std::ostream* os)
{
    *os << fault.name;
}

class ReadFaults : public InjectedWith<std::tuple<ReadFault, Input>> {};

TEST_P(ReadFaults, EndWithTheCountSoFar)
{
    const ReadFault& fault = std::get<0>(GetParam());
    const Input input = std::get<1>(GetParam());
    const std::size_t read = fault.bytes / line_bytes;
    const Result r = run(persons(read + 5000, true),
                         injected(input, {"GUASTO_LETTURA=" + std::to_string(fault.error) + ":" +
                                          std::to_string(fault.bytes)}));
    EXPECT_TRUE(r.out == turns(read) + nome + risultato(adults(read)))
        << r.out.size() << " bytes, ending: " << r.out.substr(r.out.size() - 60);
    EXPECT_EQ(r.err, lettura(fault.cause));
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadFaults,
    testing::Combine(testing::Values(ReadFault{"eio_at_once", EIO, 0, eio},
                                     ReadFault{"eio_after_3_persons", EIO, 3 * line_bytes, eio},
                                     ReadFault{"eio_after_3_blocks", EIO, 3 * block, eio},
                                     ReadFault{"einval_after_1_block", EINVAL, block,
                                               "argomento non valido"}),
                     testing::Values(Input::Pipe, Input::File)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" +
               testing::PrintToString(std::get<1>(info.param));
    });

// A read error that cuts a word or a number: what was cut is not taken,
// however much of it looks like a number, and the read error is reported
// with the count so far. (The end of the input leaves a word whole.)
struct CutWord {
    const char* name;
    std::string input;
    std::size_t bytes; // read before the error
    std::string out;
};

void PrintTo(const CutWord& cut, std::ostream* os)
{
    *os << cut.name;
}

class CutByAReadError : public InjectedWith<std::tuple<CutWord, Input>> {};

TEST_P(CutByAReadError, IsNotTaken)
{
    const CutWord& cut = std::get<0>(GetParam());
    const Result r =
        run(cut.input, injected(std::get<1>(GetParam()), {"GUASTO_LETTURA=" + std::to_string(EIO) +
                                                          ":" + std::to_string(cut.bytes)}));
    EXPECT_EQ(r.out, cut.out);
    EXPECT_EQ(r.err, lettura(eio));
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CutByAReadError,
    testing::Combine(
        testing::Values(CutWord{"the_last_answer", "Ada 30 1", 8, turno + risultato(1)},
                        CutWord{"an_answer_that_would_be_out_of_range", "Ada 30 10000000000\n", 8,
                                turno + risultato(1)},
                        CutWord{"an_age", "Ada 99999999999 0\n", 6, nome + eta + risultato(0)},
                        CutWord{"a_lone_sign", "Ada -5 1\n", 5, nome + eta + risultato(0)},
                        CutWord{"a_name", "Adalberto 30 1\n", 3, nome + risultato(0)},
                        CutWord{"a_word_that_is_not_a_number", "Ada abcdef 30 1\n", 7,
                                nome + eta + risultato(0)},
                        // A name glued to the answer 0, cut: neither taken nor asked for.
                        CutWord{"a_name_glued_to_the_answer", "Mario 20 0Luigi 30 1\n", 12,
                                turno + risultato(1)},
                        CutWord{"a_name_longer_than_a_block",
                                std::string(3 * block, 'n') + " 30 1\n", 2 * block + 5,
                                nome + risultato(0)}),
        testing::Values(Input::Pipe, Input::File)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" +
               testing::PrintToString(std::get<1>(info.param));
    });

// A TCP connection on loopback: the accepting end, or -1, with the
// connecting one in `peer`.
int loopback_connection(int& peer)
{
    peer = -1;
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own cast
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    int accepted = -1;
    if (bind(listener, generic, size) == 0 && listen(listener, 1) == 0 &&
        getsockname(listener, generic, &size) == 0 &&
        (peer = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) >= 0 &&
        connect(peer, generic, size) == 0) {
        accepted = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    }
    close(listener);
    return accepted;
}

// The same with no injection: standard input a TCP connection on loopback
// whose peer resets it while the program waits to see whether the last
// answer goes on.
TEST(ReadError, ConnectionResetCutsTheLastAnswer)
{
    int peer = -1;
    const int input = loopback_connection(peer);
    if (input < 0) {
        if (peer >= 0) {
            close(peer);
        }
        GTEST_SKIP() << "no loopback network here (an isolated builder)";
    }

    Pipe out = make_pipe();
    Pipe err = make_pipe();
    const pid_t pid = spawn(Stdio{input, out[1], err[1]});
    close(input);
    close(out[1]);
    close(err[1]);
    write_all(peer, "Ada 30 1");
    std::string seen;
    ASSERT_TRUE(read_until(out[0], seen, turno.size(), 10000));
    ASSERT_EQ(seen, turno);
    const linger reset{1, 0};
    ASSERT_EQ(setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    close(peer);

    Result r;
    ASSERT_TRUE(read_until(out[0], seen, std::string::npos, 10000));
    ASSERT_TRUE(read_until(err[0], r.err, std::string::npos, 10000));
    wait_for(pid, r, 10000);
    close(out[0]);
    close(err[0]);
    EXPECT_EQ(seen, turno + risultato(1));
    EXPECT_EQ(r.err, lettura("connessione chiusa dall'altro capo"));
    EXPECT_EQ(r.status, 1);
}

// Interrupted and short reads and writes, and a descriptor that is not
// ready yet, lose nothing and repeat nothing.
struct Interruption {
    const char* name;
    std::string fault;
};

void PrintTo(const Interruption& interruption, std::ostream* os)
{
    *os << interruption.name;
}

class Interruptions : public InjectedWith<std::tuple<Interruption, Input>> {};

TEST_P(Interruptions, ChangeNothing)
{
    const Interruption& interruption = std::get<0>(GetParam());
    const std::size_t count = 3000;
    const Result r =
        run(persons(count, true), injected(std::get<1>(GetParam()), {interruption.fault}));
    EXPECT_TRUE(r.out == turns(count) + risultato(adults(count)))
        << r.out.size() << " bytes, ending: " << r.out.substr(r.out.size() - 60);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Interruptions,
    testing::Combine(testing::Values(Interruption{"eintr_once", "GUASTO_EINTR=1"},
                                     Interruption{"one_byte_at_a_time", "GUASTO_PEZZI=1"},
                                     Interruption{"seven_bytes_at_a_time", "GUASTO_PEZZI=7"},
                                     Interruption{"read_not_ready_after_7_persons",
                                                  "GUASTO_LETTURA=" + std::to_string(EAGAIN) + ":" +
                                                      std::to_string(7 * line_bytes)},
                                     Interruption{"write_not_ready_after_1_block",
                                                  "GUASTO_SCRITTURA=" + std::to_string(EAGAIN) +
                                                      ":" + std::to_string(block)}),
                     testing::Values(Input::Pipe, Input::File)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" +
               testing::PrintToString(std::get<1>(info.param));
    });

// A write that fails after `bytes` bytes: standard output holds exactly
// those, and the program reads nothing more (the library reports any read
// after the failure on standard error).
class WriteFaults : public InjectedWith<std::tuple<std::size_t, Input>> {};

TEST_P(WriteFaults, StopTheDialogue)
{
    const auto& [bytes, input] = GetParam();
    const std::size_t count = 20000;
    const std::string all = turns(count) + risultato(adults(count));
    const Result r =
        run(persons(count, true), injected(input, {"GUASTO_SCRITTURA=" + std::to_string(ENOSPC) +
                                                   ":" + std::to_string(bytes)}));
    EXPECT_TRUE(r.out == all.substr(0, bytes)) << r.out.size() << " bytes written";
    EXPECT_EQ(r.err, scrittura(enospc));
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaults,
                         testing::Combine(testing::Values(std::size_t{0}, std::size_t{100},
                                                          3 * block + 10),
                                          testing::Values(Input::Pipe, Input::File)),
                         [](const auto& info) {
                             return "enospc_after_" + std::to_string(std::get<0>(info.param)) +
                                    "_" + testing::PrintToString(std::get<1>(info.param));
                         });

// A long list costs a write per block of output and one per read, not one
// for each prompt; after the list, one read more finds the file's end.
using SystemCalls = Injected;

TEST_F(SystemCalls, AreFewOnALongList)
{
    const std::size_t count = 100000;
    Result r;
    const Calls calls = counting(persons(count, true), r);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.out_bytes, turns(count).size() + risultato(adults(count)).size());
    const auto input_blocks = static_cast<long>(count * line_bytes / block + 1);
    const auto output_blocks = static_cast<long>(r.out_bytes / block + 1);
    EXPECT_LE(calls.reads, input_blocks + 1);
    // A read of a regular file cannot wait for anyone: no prompt need be
    // written out before it, and output goes in whole blocks.
    EXPECT_LE(calls.writes, output_blocks);
}

// A name of three blocks from a file, which no one waits on, leaves the
// output in whole blocks all the same: one write.
TEST_F(SystemCalls, LongNameFromAFileIsWrittenInWholeBlocks)
{
    Result r;
    const Calls calls = counting(std::string(3 * block, 'n') + " 30 1\n", r);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, turno + risultato(1));
    EXPECT_EQ(calls.writes, 1);
}

// A list of exactly 65 blocks is read in 65 reads, the reads being of
// whole blocks, and one more that finds nothing after the last answer.
TEST_F(SystemCalls, ReadWholeBlocks)
{
    const std::size_t count = 65 * block / line_bytes;
    Result r;
    const Calls calls = counting(persons(count, true), r);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(calls.reads, 66);
}

// Faults that meet the end of a run, and what each must give in all.
struct LateFault {
    const char* name;
    std::string input;
    std::vector<std::string> faults;
    std::string out;
    std::string err;
    int status;
};

void PrintTo(const LateFault& fault, std::ostream* os)
{
    *os << fault.name;
}

const std::string no_space = "GUASTO_SCRITTURA=" + std::to_string(ENOSPC) + ":6";

// Reads or writes that find the descriptor not ready after 6 bytes.
std::string not_ready(const std::string& calls)
{
    return "GUASTO_" + calls + "=" + std::to_string(EAGAIN) + ":6";
}

std::string wait_fails(int error)
{
    return "GUASTO_ATTESA=" + std::to_string(error);
}

const std::vector<LateFault> late_faults = {
    // Only the first prompt, written before the first read, gets out.
    {"finished_list_then_the_write_fails", "Mario 20 1\n", {no_space}, nome, scrittura(enospc), 1},
    // The words after the end are told after the prompts, and not where
    // those could not be written.
    {"words_after_the_end_then_the_write_fails",
     "Mario 20 1 Luigi\n",
     {no_space},
     nome,
     scrittura(enospc),
     1},
    {"buffer_exactly_full_at_the_last_line_break",
     fills_the_output_buffer,
     {no_space},
     nome,
     scrittura(enospc),
     1},
    {"write_moves_nothing", "Mario 20 1\n", {"GUASTO_SCRITTURA=0:6"}, nome, scrittura(""), 1},
    {"write_moves_nothing_after_eintr",
     "Mario 20 1\n",
     {"GUASTO_SCRITTURA=0:6", "GUASTO_EINTR=1"},
     nome,
     scrittura(""),
     1},
    // Nothing is asked once a write has failed, so the bad word is not met,
    // though it is in the block already read: the output fills its buffer
    // after some 1560 persons.
    {"bad_word_after_a_failed_write",
     persons(3000, false) + "X abc 30 1\n",
     {no_space},
     nome,
     scrittura(enospc),
     1},
    {"eintr_then_the_end_before_the_answer",
     "Mario 20",
     {"GUASTO_EINTR=1"},
     turno + risultato(1),
     terminato,
     1},
    {"end_of_the_data_between_two_reads",
     "Ada 19 0 Bea 1",
     {"GUASTO_PEZZI=9"},
     turno + turno + risultato(1),
     terminato,
     1},
    // A descriptor that is not ready is waited for; a wait cut short by a
    // signal is waited again, and one that fails is the read or write's.
    {"wait_for_input_interrupted",
     "Mario 20 1\n",
     {not_ready("LETTURA"), wait_fails(EINTR)},
     turno + risultato(1),
     "",
     0},
    {"wait_for_input_fails",
     "Mario 20 1\n",
     {not_ready("LETTURA"), wait_fails(ENOMEM)},
     nome + eta + risultato(0),
     lettura(eagain),
     1},
    {"wait_for_output_interrupted",
     "Mario 20 1\n",
     {not_ready("SCRITTURA"), wait_fails(EINTR)},
     turno + risultato(1),
     "",
     0},
    {"wait_for_output_fails",
     "Mario 20 1\n",
     {not_ready("SCRITTURA"), wait_fails(ENOMEM)},
     nome,
     scrittura(eagain),
     1},
    // A write that fails only where standard output is closed, as on a
    // file system that reports it late.
    {"close_fails",
     "Mario 20 1\n",
     {"GUASTO_CHIUSURA=" + std::to_string(EIO)},
     turno + risultato(1),
     scrittura(eio),
     1},
    {"close_fails_after_a_dropped_word",
     "Mario abc 20 1\n",
     {"GUASTO_CHIUSURA=" + std::to_string(EIO)},
     nome + eta + eta + finito + risultato(1),
     eta_dopo_nome("abc") + scrittura(eio),
     1},
};

class LateFaults : public InjectedWith<LateFault> {};

TEST_P(LateFaults, GiveExactly)
{
    const LateFault& fault = GetParam();
    const Result r = run(fault.input, injected(Input::File, fault.faults));
    EXPECT_TRUE(r.out == fault.out) << r.out.size() << " bytes: " << r.out.substr(0, 60);
    EXPECT_EQ(r.err, fault.err);
    EXPECT_EQ(r.status, fault.status);
}

INSTANTIATE_TEST_SUITE_P(Faults, LateFaults, testing::ValuesIn(late_faults),
                         [](const auto& info) { return std::string(info.param.name); });

// Random lists, read whole from a file and in pieces of every size from a
// pipe, give the same bytes and status: however the input falls into
// blocks, a word is read the same.
std::string random_list(std::mt19937& random)
{
    const auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    const std::vector<std::string> blanks = {" ", " ", "\n", "\t", "\r\n", "\v", "\f", "  \n\t "};
    const std::vector<std::string> names = {"Ada",
                                            "x",
                                            "ventitr\xc3\xa9",
                                            std::string("n\0ul", 4),
                                            std::string(70, 'n'),
                                            std::string(5000, 'm'),
                                            "20",
                                            "-"};
    const std::vector<std::string> numbers = {"18",
                                              "17",
                                              "0",
                                              "1",
                                              "-0",
                                              "+18",
                                              "-1",
                                              "2147483647",
                                              "-2147483648",
                                              "0000000000000000000017",
                                              "123456789",
                                              "1234567890",
                                              "2147483648",
                                              "-2147483649",
                                              "abc",
                                              "-",
                                              "+",
                                              "+-1",
                                              "20anni",
                                              "1:",
                                              "\x1b[0m",
                                              std::string(100, '9'),
                                              std::string(2, '\0')};
    std::string list;
    if (random() % 4 == 0) {
        list = std::string(block - random() % 16, 'h') + " ";
    }
    const std::size_t count = 1 + random() % 30;
    for (std::size_t i = 0; i < count; ++i) {
        list += pick(names) + pick(blanks) + pick(numbers) + pick(blanks);
        list += (i + 1 == count ? pick(numbers) : random() % 3 == 0 ? pick(numbers) : "0");
        list += pick(blanks);
    }
    if (random() % 3 == 0) {
        list.resize(random() % list.size());
    }
    return list;
}

// The rule for a name of two words, however the input falls into pieces:
// a line break before the word counts wherever it was read.
// The hints of a message: a name of two words, and a typo inside an age,
// however the input is cut.
using Hints = Injected;

TEST_F(Hints, AreToldInPiecesOfAnySize)
{
    const std::string x67(67, 'x');
    const std::vector<std::pair<std::string, std::string>> names = {
        {"Maria Grazia 20 1\n", eta_dopo_nome("Grazia")},
        {"Ada 30 0 Maria \t  Grazia 20 1", eta_dopo_nome("Grazia")},
        {"Maria\nGrazia 20 1\n", eta_non_valida("Grazia", 2)},
        {"Ada 30 0\nMaria\n \r\n  Grazia 20 1", eta_non_valida("Grazia", 4)},
        // A digit anywhere in the word, past the bytes the message shows.
        {"a " + x67 + " 20 1", eta_dopo_nome(x67.substr(3) + "...")},
        {"a " + x67 + "5 20 1", eta_non_valida(x67.substr(3) + "...")},
        // The letter O for a zero, a decimal comma or point, an exponent:
        // the age was taken as the digits before them.
        {"Mario 2O 0 Luigi 30 1\n", risposta_dopo_eta("O", 2)},
        {"Mario 20,5 1\n", risposta_dopo_eta(",5", 20)},
        {"Mario -17.5 1\n", risposta_dopo_eta(".5", -17)},
        {"Mario 1e3 1\n", risposta_dopo_eta("e3", 1)},
        {"Mario 1-99999999999 1\n", risposta_fuori_dopo_eta("-99999999999", 1)},
        // With a blank between, the answer is a word of its own.
        {"Mario 2 O 1\n", risposta_non_valida("O")},
        // Only the first word after the age stands right after it.
        {"Mario 2O\x01 1\n", risposta_dopo_eta("O\\x01", 2)},
        {"Mario 2O si 1\n", risposta_dopo_eta("O", 2) + risposta_non_valida("si")},
    };
    for (const auto& [input, err] : names) {
        for (const int piece : {1, 2, 3, 5, 8}) {
            const Result r =
                run(input, injected(Input::Pipe, {"GUASTO_PEZZI=" + std::to_string(piece)}));
            EXPECT_EQ(r.err, err) << "in pieces of " << piece << ": " << input;
            EXPECT_EQ(r.status, 2);
        }
    }
}

// Once the list is finished, what a pipe whose writer has finished holds
// past the data at hand is looked at too, however it falls into reads.
using AfterTheEnd = Injected;

TEST_F(AfterTheEnd, WordsAreToldInPiecesOfAnySize)
{
    const std::string x70(70, 'x');
    const std::vector<std::pair<std::string, std::string>> lists = {
        {"Mario 20 1 Luigi 30 1\n", oltre("Luigi")},
        {"Mario 20 1\n\n \t \r\n  " + x70 + " 1\n", oltre(x70.substr(6) + "...", 4)},
        {"Mario 20 1 \n \n", ""},
    };
    for (const auto& [input, err] : lists) {
        for (const int piece : {1, 2, 3, 5, 8}) {
            const Result r =
                run(input, injected(Input::Pipe, {"GUASTO_PEZZI=" + std::to_string(piece)}));
            EXPECT_EQ(r.out, turno + risultato(1)) << "in pieces of " << piece << ": " << input;
            EXPECT_EQ(r.err, err) << "in pieces of " << piece << ": " << input;
            EXPECT_EQ(r.status, 0);
        }
    }
}

// After the end, the data at hand holds "Mario 20 1 " alone: a read that
// fails there, or a look at whether one would wait, is no fault of the
// list's, and nothing is said of it; without the fault, the word is told,
// and so it is where the look was interrupted by a signal and made again.
TEST_F(AfterTheEnd, FailedReadsAreNotTold)
{
    const std::string pieces = "GUASTO_PEZZI=11";
    const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
        {{pieces}, oltre("Luigi")},
        {{pieces, "GUASTO_LETTURA=" + std::to_string(EIO) + ":11"}, ""},
        {{pieces, wait_fails(ENOMEM)}, ""},
        {{pieces, wait_fails(EINTR)}, oltre("Luigi")},
    };
    for (const auto& [faults, err] : runs) {
        const Result r = run("Mario 20 1 Luigi", injected(Input::Pipe, faults));
        EXPECT_EQ(r.out, turno + risultato(1)) << faults.back();
        EXPECT_EQ(r.err, err) << faults.back();
        EXPECT_EQ(r.status, 0) << faults.back();
    }
}

// A word of gigabytes after the end, a hole in a file, costs one read, as
// its message shows only its first bytes.
TEST_F(AfterTheEnd, HugeWordIsNotReadWhole)
{
    Result r;
    const Calls calls = counting("Mario 20 1 ", r, std::uint64_t{4} << 30U);
    EXPECT_EQ(r.out, turno + risultato(1));
    EXPECT_EQ(r.err, oltre_file(times(64, "\\x00") + "..."));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(calls.reads, 1);
}

// A word whose read failed after its first bytes is shown as cut, with
// all that was read of it.
TEST_F(AfterTheEnd, WordCutByAFailedReadIsShownCut)
{
    const std::vector<std::pair<std::string, std::string>> words = {
        {"Luigi", "Luig..."},
        {std::string("a\x01") + "bcd", "a\\x01bc..."},
    };
    for (const auto& [word, shown] : words) {
        const Result r =
            run("Mario 20 1 " + word,
                injected(Input::Pipe,
                         {"GUASTO_PEZZI=15", "GUASTO_LETTURA=" + std::to_string(EIO) + ":15"}));
        EXPECT_EQ(r.out, turno + risultato(1)) << word;
        EXPECT_EQ(r.err, oltre(shown)) << word;
        EXPECT_EQ(r.status, 0) << word;
    }
}

// However long the word after the end, no more of it is read than its
// message shows: from a file read 16 bytes at a time, the list's read and
// four more.
TEST_F(AfterTheEnd, LongWordIsReadOnlyAsFarAsItIsShown)
{
    Result r;
    const Calls calls =
        counting("Mario 20 1 " + std::string(100000, 'x'), r, 0, {"GUASTO_PEZZI=16"});
    EXPECT_EQ(r.err, oltre_file(std::string(64, 'x') + "..."));
    EXPECT_EQ(calls.reads, 5);
}

// Where the rest of a file cannot be left to its next reader, the program
// says so after its other messages, which say that the rest was not left,
// and exits with 1; the count stands. So it does where the file's position
// could not be read at the start, or the seek went elsewhere and said
// nothing: a cause of its own, not an errno left by an earlier call.
TEST_F(AfterTheEnd, FailedSeekIsTold)
{
    struct Seek {
        std::string fault;
        std::string cause;
    };
    const std::vector<Seek> seeks = {
        {"GUASTO_POSIZIONE=" + std::to_string(EIO), eio},
        {"GUASTO_POSIZIONE=" + std::to_string(EINVAL), "argomento non valido"},
        {"GUASTO_POSIZIONE=0", "posizione diversa da quella richiesta"},
        {"GUASTO_INIZIO=" + std::to_string(EIO), eio},
        {"GUASTO_INIZIO=" + std::to_string(EOVERFLOW), "valore troppo grande per il tipo di dato"},
    };
    for (const Seek& seek : seeks) {
        const Result r = run("Ada 30 1\nBea 20 1\n", injected(Input::File, {seek.fault}));
        EXPECT_EQ(r.out, turno + risultato(1)) << seek.fault;
        EXPECT_EQ(r.err, oltre("Bea", 2) + posizione(seek.cause)) << seek.fault;
        EXPECT_EQ(r.status, 1) << seek.fault;
    }
    // With nothing after the end, the message of the seek alone.
    const Result r =
        run("Ada 30 1\n", injected(Input::File, {"GUASTO_INIZIO=" + std::to_string(EIO)}));
    EXPECT_EQ(r.err, posizione(eio));
    EXPECT_EQ(r.status, 1);
}

// Of a file, the data let go is read again only for a message's line:
// where that read fails, the message goes without its line, and nothing
// else changes.
TEST_F(AfterTheEnd, FileThatCannotBeReadAgainGivesNoLine)
{
    const std::string list = times(20000, "Ada 20 0\n") + "Bea abc 20 1\n";
    Options options = injected(Input::File, {"GUASTO_RILETTURA=" + std::to_string(EIO)});
    const Result r = run(list, options);
    EXPECT_TRUE(r.out == times(20000, turno) + nome + eta + eta + finito + risultato(20001));
    EXPECT_EQ(r.err, eta_dopo_nome("abc", senza_riga));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(run(list, injected(Input::File, {})).err, eta_dopo_nome("abc", 20001));
}

// A file's data let go is read again for a message's line however the
// reads fall: in short pieces, one byte at a time across a whole block,
// interrupted once by a signal; where the file ends early (it shrank),
// the message goes without its line.
TEST_F(AfterTheEnd, FileLinesReadAgainInAnyPieces)
{
    struct Reread {
        const char* name;
        std::string list;
        std::vector<std::string> faults;
        std::string err;
    };
    const std::string filler = times(3000, "Ada 20 0\n");
    const std::string long_filler = times(20000, "Ada 20 0\n");
    const std::string spaced = "Ada x 20 0" + std::string(block - 3, ' ') + "\nBea y 20 1\n";
    const std::vector<Reread> rereads = {
        // Read in pieces, then read again whole: each re-read no further
        // than what was let go.
        {"in pieces",
         filler + "\nBea x 20 0\n" + times(300, "Ada 20 0\n") + "Cid y 20 1\n",
         {"GUASTO_PEZZI=1000"},
         eta_dopo_nome("x", 3002) + eta_dopo_nome("y", 3303)},
        {"read again in pieces",
         long_filler + "\nBea x 20 1\n",
         {"GUASTO_PEZZI_RILETTURA=1000"},
         eta_dopo_nome("x", 20002)},
        {"a byte at a time",
         spaced,
         {"GUASTO_PEZZI=1"},
         eta_dopo_nome("x", 1) + eta_dopo_nome("y", 2)},
        {"interrupted once",
         long_filler + "\nBea x 20 1\n",
         {"GUASTO_RILETTURA=" + std::to_string(EINTR)},
         eta_dopo_nome("x", 20002)},
        {"the file shrank",
         times(20000, "Ada 20 0\n") + "Bea x 20 1\n",
         {"GUASTO_RILETTURA=0"},
         eta_dopo_nome("x", senza_riga)},
    };
    for (const Reread& each : rereads) {
        Options options = injected(Input::File, each.faults);
        options.timeout_ms = 20000;
        const Result r = run(each.list, options);
        EXPECT_EQ(r.err, each.err) << each.name;
        EXPECT_EQ(r.status, 2) << each.name;
    }
}

// A list that is all in a pipe before the program starts: no one waits for
// a prompt, so the output goes in whole blocks, with no write at each
// block of input used up.
TEST_F(AfterTheEnd, ListAlreadyInAPipeIsWrittenInWholeBlocks)
{
    Pipe in = make_pipe();
    if (!holds_a_mebibyte(in[1])) {
        close(in[0]);
        close(in[1]);
        GTEST_SKIP() << "a pipe cannot hold 1 MiB here";
    }
    const std::string list = times(19999, "Ada 20 0\n") + "Ada 20 1\n"; // 180 KB: three reads
    write_all(in[1], list);
    close(in[1]);
    std::string path = "/tmp/maggiorenni-conta-XXXXXX";
    const int counted = mkstemp(path.data());
    if (counted >= 0) {
        close(counted);
    }
    ASSERT_GE(counted, 0);
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    const pid_t pid =
        spawn(Stdio{in[0], out[1], err[1]}, injected(Input::Pipe, {"GUASTO_CONTA=" + path}));
    close(in[0]);
    close(out[1]);
    close(err[1]);
    Result r;
    ASSERT_TRUE(read_until(out[0], r.out, std::numeric_limits<std::size_t>::max(), 60000));
    ASSERT_TRUE(read_until(err[0], r.err, std::numeric_limits<std::size_t>::max(), 60000));
    wait_for(pid, r, 60000);
    close(out[0]);
    close(err[0]);
    std::ifstream file(path);
    std::string word;
    long reads = -1;
    long writes = -1;
    file >> word >> reads >> word >> writes;
    unlink(path.c_str());
    EXPECT_TRUE(r.out == times(20000, turno) + risultato(20000)) << r.out.size() << " bytes";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(writes, static_cast<long>((r.out.size() + 65535) / 65536));
}

// Where standard error goes elsewhere than standard output, the messages
// of a bulk list wait behind the prompts and go out with them: no write
// each.
TEST_F(AfterTheEnd, MessagesGoOutWithThePrompts)
{
    Result r;
    const Calls calls =
        counting(times(1000, times(99, "Ada 20 0\n") + "Bea x 20 0\n") + "Cid 20 1\n", r);
    std::string messages;
    for (std::uint64_t line = 100; line <= 100000; line += 100) {
        messages += eta_dopo_nome("x", line);
    }
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err == messages) << r.err.substr(0, 300);
    // One write more: the prompts before the last messages go out before
    // them, and the result line after.
    EXPECT_EQ(calls.writes, static_cast<long>((r.out.size() + 65535) / 65536) + 1);
    EXPECT_LE(calls.messages, calls.writes);
}

// A message waiting behind the prompts goes out before the result line,
// wherever standard error goes: the writes are the prompts, the message,
// then the result line.
TEST_F(AfterTheEnd, MessageGoesOutBeforeTheResultLine)
{
    Result r;
    const Calls calls = counting("Mario 20 1 Luigi\n", r);
    EXPECT_EQ(r.out, turno + risultato(1));
    EXPECT_EQ(r.err, oltre_file("Luigi"));
    EXPECT_EQ(calls.order, "121");
}

class PieceSizes : public InjectedWith<unsigned> {};

TEST_P(PieceSizes, ReadTheSame)
{
    std::mt19937 random(GetParam());
    for (int list = 0; list < 40; ++list) {
        const std::string input = random_list(random);
        Options whole;
        whole.input = Input::File;
        const Result expected = run(input, whole);
        for (const int piece : {1, 2, 3, 5, 8, 13, 64, 4099}) {
            const Result r =
                run(input, injected(Input::Pipe, {"GUASTO_PEZZI=" + std::to_string(piece)}));
            ASSERT_TRUE(r.out == expected.out && per_file(r.err) == expected.err &&
                        r.status == expected.status)
                << "list " << list << " in pieces of " << piece << ", " << input.size()
                << " bytes; stdout " << r.out.size() << " against " << expected.out.size()
                << "\nstderr:\n"
                << r.err << "against:\n"
                << expected.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PieceSizes, testing::Values(1U, 2U, 3U, 4U),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

// Standard input that the system will not read from.
class ReadFailure : public testing::TestWithParam<Input> {};

TEST_P(ReadFailure, IsReported)
{
    Options options;
    options.input = GetParam();
    const Result r = run("", options);
    EXPECT_EQ(r.out, nome + risultato(0));
    EXPECT_EQ(r.err, lettura(GetParam() == Input::Directory ? eisdir : ebadf));
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadFailure,
                         testing::Values(Input::Closed, Input::Directory, Input::WriteOnly),
                         [](const auto& info) { return testing::PrintToString(info.param); });

// A failed write is never reported as success, and once it has failed no
// other message is written: not for a dropped word, nor for the end of the
// input, whether the questions waited for a read (a pipe) or for the end (a
// file).
class WriteFailure : public testing::TestWithParam<std::tuple<Output, Input>> {};

TEST_P(WriteFailure, IsReported)
{
    const auto [output, input] = GetParam();
    if (output == Output::DevFull && access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "this system has no /dev/full";
    }
    Options options;
    options.output = output;
    options.input = input;
    for (const char* text : {"Mario 20 1\n", "", "Mario 20", "Mario abc 20 1\n"}) {
        const Result r = run(text, options);
        EXPECT_EQ(r.err, scrittura(output == Output::DevFull ? enospc : ebadf))
            << "input: " << text;
        EXPECT_EQ(r.status, 1) << "input: " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, WriteFailure,
                         testing::Combine(testing::Values(Output::DevFull, Output::Closed),
                                          testing::Values(Input::Pipe, Input::File)),
                         [](const auto& info) {
                             return testing::PrintToString(std::get<0>(info.param)) + "_" +
                                    testing::PrintToString(std::get<1>(info.param));
                         });

// A read error after a failed write is not reported either: the write's is.
class ReadErrorAfterAFailedWrite : public InjectedWith<Input> {};

TEST_P(ReadErrorAfterAFailedWrite, IsNotReported)
{
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "this system has no /dev/full";
    }
    Options options = injected(GetParam(), {"GUASTO_LETTURA=" + std::to_string(EIO) + ":6"});
    options.output = Output::DevFull;
    const Result r = run("Mario 20 1\n", options);
    EXPECT_EQ(r.err, scrittura(enospc));
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadErrorAfterAFailedWrite,
                         testing::Values(Input::Pipe, Input::File),
                         [](const auto& info) { return testing::PrintToString(info.param); });

// What a failed read or write met, said in the program's own words; an
// error it has none for, by its number; a write that moves nothing, by
// nothing more.
struct Cause {
    const char* name;
    int error;
    std::string said;
};

void PrintTo(const Cause& cause, std::ostream* os)
{
    *os << cause.name;
}

const std::vector<Cause> causes = {
    {"eio", EIO, eio},
    {"eisdir", EISDIR, eisdir},
    {"ebadf", EBADF, ebadf},
    {"einval", EINVAL, "argomento non valido"},
    {"enxio", ENXIO, "dispositivo o indirizzo inesistente"},
    {"econnreset", ECONNRESET, "connessione chiusa dall'altro capo"},
    {"etimedout", ETIMEDOUT, "tempo di attesa scaduto"},
    {"enospc", ENOSPC, enospc},
    {"edquot", EDQUOT, "quota del disco superata"},
    {"efbig", EFBIG, "file troppo grande"},
    {"epipe", EPIPE, "pipe chiusa dal lettore"},
    {"erofs", EROFS, "file system in sola lettura"},
    {"eacces", EACCES, "permesso negato"},
    {"enomem", ENOMEM, "errore di sistema " + std::to_string(ENOMEM)},
};

class Causes : public InjectedWith<Cause> {};

TEST_P(Causes, AreSaidInItalian)
{
    const Cause& cause = GetParam();
    const std::string fault = std::to_string(cause.error) + ":0";
    Result r = run("Mario 20 1\n", injected(Input::Pipe, {"GUASTO_LETTURA=" + fault}));
    EXPECT_EQ(r.out, nome + risultato(0));
    EXPECT_EQ(r.err, lettura(cause.said));
    EXPECT_EQ(r.status, 1);
    r = run("Mario 20 1\n", injected(Input::Pipe, {"GUASTO_SCRITTURA=" + fault}));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, scrittura(cause.said));
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, Causes, testing::ValuesIn(causes),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader of standard output that leaves once it has the prompts it
// waited for: the end of the input, which came after them, is still told,
// before the write error, or before the signal that a shell's default
// leaves to end the program.
TEST(MessagesWhenOutputFails, ReaderThatLeavesAfterThePrompts)
{
    for (const bool sigpipe_ignored : {true, false}) {
        Pipe in = make_pipe();
        Pipe out = make_pipe();
        Pipe err = make_pipe();
        write_all(in[1], "Ada 30 0\n");
        Options options;
        options.sigpipe_ignored = sigpipe_ignored;
        const pid_t pid = spawn(Stdio{in[0], out[1], err[1]}, options);
        close(in[0]);
        close(out[1]);
        close(err[1]);
        std::string seen;
        ASSERT_TRUE(read_until(out[0], seen, turno.size() + nome.size(), 10000));
        EXPECT_EQ(seen, turno + nome);
        close(out[0]);
        close(in[1]);
        Result r;
        ASSERT_TRUE(read_until(err[0], r.err, std::numeric_limits<std::size_t>::max(), 10000));
        wait_for(pid, r, 10000);
        close(err[0]);
        if (sigpipe_ignored) {
            EXPECT_EQ(r.err, terminato + scrittura("pipe chiusa dal lettore"));
            EXPECT_EQ(r.status, 1);
        } else {
            EXPECT_EQ(r.err, terminato);
            EXPECT_EQ(r.signal, SIGPIPE);
        }
    }
}

// A write of standard output that stops part way through a block, as at a
// file size limit: each message whose question reached standard output,
// even in part, is on standard error before the write error; a message
// whose question did not reach it is not, though it waited in the buffer.
using OutputCut = Injected;

// A list with a name of two words every 500 persons, from the 8th; what
// the program writes for it, and where each message's question starts.
struct Cut {
    std::string list;
    std::string out;
    std::vector<std::pair<std::size_t, std::string>> messages;
};

Cut cut_list()
{
    Cut c;
    for (std::size_t i = 0; i < 6000; ++i) {
        const std::string number = std::to_string(i);
        const bool bad = i % 500 == 7;
        c.list.append("P").append(5 - number.size(), '0').append(number);
        c.list.append(bad ? " x 30 0\n" : " 30 0\n");
        c.out += nome;
        if (bad) {
            c.messages.emplace_back(c.out.size(), eta_dopo_nome("x", i + 1));
            c.out += eta;
        }
        c.out += eta + finito;
    }
    c.list += "End 30 1\n";
    c.out += turno + risultato(6001);
    return c;
}

TEST_F(OutputCut, KeepsTheMessagesWhoseQuestionsGotOut)
{
    const Cut c = cut_list();
    // As `ulimit -f 100` in bash, in the second block, whose messages wait;
    // at the first byte of the question of the 2509th person's message,
    // which goes with it, and just before it, where it does not; past the
    // question of every message that waits.
    const std::size_t in_part = c.messages.at(5).first;
    for (const std::size_t bytes :
         {std::size_t{102400}, in_part + 1, in_part, std::size_t{131000}}) {
        const Result r =
            run(c.list, injected(Input::File, {"GUASTO_SCRITTURA=" + std::to_string(EFBIG) + ":" +
                                               std::to_string(bytes)}));
        std::string told;
        for (const auto& [question, message] : c.messages) {
            if (question < bytes) {
                told += message;
            }
        }
        EXPECT_TRUE(r.out == c.out.substr(0, bytes)) << r.out.size() << " bytes written";
        EXPECT_EQ(r.err, told + scrittura("file troppo grande")) << "after " << bytes;
        EXPECT_EQ(r.status, 1) << "after " << bytes;
    }
}

// The same where the input ends, or a word is dropped, at a question that
// the failed write cuts, or does not reach: with standard error elsewhere,
// and with both on one pipe (`2>&1`).
TEST_F(OutputCut, KeepsTheMessageOfTheLastQuestion)
{
    struct Case {
        std::string input;
        Output output;
        std::size_t bytes;
        std::string out;
        std::string err;
    };
    const std::string enospc_after = "GUASTO_SCRITTURA=" + std::to_string(ENOSPC) + ":";
    const std::vector<Case> cases = {
        {"Mario 20", Output::Pipe, 13, "Nome: Eta': E", terminato + scrittura(enospc)},
        {"Mario 20", Output::Pipe, 12, "Nome: Eta': ", scrittura(enospc)},
        {"Mario abc 20 1\n", Output::Merged, 7,
         "Nome: E" + eta_dopo_nome("abc") + scrittura(enospc), ""},
        {"Mario abc 20 1\n", Output::Merged, 6, "Nome: " + scrittura(enospc), ""},
    };
    for (const Case& each : cases) {
        Options options = injected(Input::File, {enospc_after + std::to_string(each.bytes)});
        options.output = each.output;
        const Result r = run(each.input, options);
        EXPECT_EQ(r.out, each.out) << each.input << " after " << each.bytes;
        EXPECT_EQ(r.err, each.err) << each.input << " after " << each.bytes;
        EXPECT_EQ(r.status, 1);
    }
}

// A read of a file that says it is not ready yet, where writing out the
// prompts before the wait fails: nothing more is read.
TEST_F(OutputCut, NoReadAfterTheWriteBeforeAWaitFailed)
{
    const Result r =
        run("Mario 20 1\n",
            injected(Input::File, {"GUASTO_LETTURA=" + std::to_string(EAGAIN) + ":0",
                                   "GUASTO_SCRITTURA=" + std::to_string(ENOSPC) + ":0"}));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, scrittura(enospc));
    EXPECT_EQ(r.status, 1);
}

// Standard error a pipe whose reader has gone: the program ends by the
// signal at the message, which goes out before the result line, and so the
// result line is not written.
TEST(MessagesWhenOutputFails, StandardErrorWithoutAReader)
{
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    close(err[0]);
    const int file = file_with("Mario 20 1 Luigi\n");
    const pid_t pid = spawn(Stdio{file, out[1], err[1]});
    close(file);
    close(out[1]);
    close(err[1]);
    Result r;
    ASSERT_TRUE(read_until(out[0], r.out, std::numeric_limits<std::size_t>::max(), 10000));
    wait_for(pid, r, 10000);
    close(out[0]);
    EXPECT_EQ(r.out, turno);
    EXPECT_EQ(r.signal, SIGPIPE);
}

// An input that never ends a word, always ready (/dev/zero): the first
// prompt is written all the same, once a block of the name is read.
TEST(EndlessWord, ShowsTheFirstPrompt)
{
    const int zero = open("/dev/zero", O_RDONLY | O_CLOEXEC);
    if (zero < 0) {
        GTEST_SKIP() << "this system has no /dev/zero";
    }
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    const pid_t pid = spawn(Stdio{zero, out[1], err[1]});
    close(zero);
    close(out[1]);
    close(err[1]);
    std::string seen;
    const bool shown = read_until(out[0], seen, nome.size(), 10000);
    kill(pid, SIGKILL);
    Result r;
    wait_for(pid, r, 10000);
    close(out[0]);
    close(err[0]);
    EXPECT_TRUE(shown);
    EXPECT_EQ(seen, nome);
}

// After the end, a pipe is read no further than the bound, 128 KiB past
// what was read by then, whatever a read could bring: in packets, so that
// each read takes one, the word that stands across the bound is shown cut
// there.
TEST(AfterTheEndOfAPacketPipe, ReadsNoFurtherThanTheBound)
{
    std::array<int, 2> in{-1, -1};
    if (pipe2(in.data(), O_DIRECT | O_CLOEXEC) != 0) {
        GTEST_SKIP() << "this system has no packet pipes";
    }
    if (!holds_a_mebibyte(in[1])) {
        close(in[0]);
        close(in[1]);
        GTEST_SKIP() << "a pipe cannot hold 1 MiB here";
    }
    write_all(in[1], "a 20 1 ");
    write_all(in[1], std::string(2 * block - 2, ' '));
    write_all(in[1], " Luigi");
    close(in[1]);
    const Result r = run_on(in[0]);
    close(in[0]);
    EXPECT_EQ(r.out, turno + risultato(1));
    EXPECT_EQ(r.err, oltre("L..."));
    EXPECT_EQ(r.status, 0);
}

// The second run over one open file counts its lines from where it began,
// the rest of the first run's last line being its first.
TEST(SeveralLists, SecondRunCountsLinesFromWhereItBegan)
{
    const int file = file_with("Ada 20 1\n" + times(20000, "Ada 20 0\n") + "Bea x 20 1\n");
    const Result first = run_on(file);
    const Result second = run_on(file);
    close(file);
    EXPECT_EQ(first.err, oltre_file("Ada", 2));
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(second.err, eta_dopo_nome("x", 20002));
    EXPECT_EQ(second.status, 2);
}

// Standard output and standard error one file: the messages after the end,
// of the word there and of the failed seek, stand after the prompts and
// before the result line.
using OneFile = Injected;

TEST_F(OneFile, MessagesAfterTheEndStandBetweenThePromptsAndTheResult)
{
    const int file = file_with("Mario 20 1 Luigi\n");
    const Result r =
        run_on(file, injected(Input::File, {"GUASTO_POSIZIONE=" + std::to_string(EIO)}), true);
    close(file);
    EXPECT_EQ(r.out, turno + oltre("Luigi") + posizione(eio) + risultato(1));
    EXPECT_EQ(r.status, 1);
}

// A write that fails when the prompts go out before a wait for a pipe
// that holds nothing yet: the program ends with the write error, reads no
// more (the library tells of a read after a failed write), and waits for
// no writer.
using WriteBeforeAWait = Injected;

TEST_F(WriteBeforeAWait, FailsAndEnds)
{
    for (const std::string& fault : {"GUASTO_SCRITTURA=" + std::to_string(ENOSPC) + ":0",
                                     std::string("GUASTO_SCRITTURA=0:0")}) {
        Pipe in = make_pipe();
        const Result r = run_on(in[0], injected(Input::Pipe, {fault}));
        close(in[0]);
        close(in[1]);
        EXPECT_EQ(r.out, "") << fault;
        EXPECT_EQ(r.err, scrittura(fault.find("=0:") == std::string::npos ? enospc : "")) << fault;
        EXPECT_EQ(r.status, 1) << fault;
    }
}

// A writer that keeps its end of the pipe open after the last answer gets
// the result at once, though an interrupted call left EINTR in errno.
TEST_F(WriteBeforeAWait, ResultAtOnceAfterAnInterruptedCall)
{
    Pipe in = make_pipe();
    write_all(in[1], "Mario 20 1\n");
    const Result r = run_on(in[0], injected(Input::Pipe, {"GUASTO_EINTR=1"}));
    close(in[0]);
    close(in[1]);
    EXPECT_EQ(r.out, turno + risultato(1));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

} // namespace
} // namespace test
