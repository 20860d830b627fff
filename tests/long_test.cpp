// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The maggiorenni authors
//
// Lists of billions of persons through a pipe, as fast as the program takes
// them: label `long`, left out of the everyday run.

#include "process.hpp"
#include "texts.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test {
namespace {

// More persons of age than a 32-bit count can hold.
TEST(Long, CountsPast32Bits)
{
    const std::uint64_t persons = (std::uint64_t{1} << 31U) + 2;
    Options options;
    options.keep = 4096;
    options.timeout_ms = 3000 * 1000;
    const Result r = run(Feed{"", "a 20 0\n", persons - 1, "a 20 1\n"}, options);
    const std::string end = turno + risultato(static_cast<long long>(persons));
    ASSERT_GE(r.out.size(), end.size());
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
    EXPECT_EQ(r.out_bytes,
              persons * turno.size() + risultato(static_cast<long long>(persons)).size());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// Past what 32 bits can count, a dropped word and its message: a word
// longer than a 32-bit size_t can count, shown as its first 64 bytes and
// "...", as for any long word, and not as what is left of its length past
// 2^32; and a word past 2^32 lines, whose line is given whole.
TEST(Long, MessagesPast32Bits)
{
    struct Huge {
        Feed input;
        std::string out;
        std::string err;
    };
    const std::uint64_t blocks = std::uint64_t{1} << 16U;
    const std::vector<Huge> huge = {
        {{"Mario\n", std::string(std::size_t{1} << 16U, 'x'), blocks, "xxx 20 1\n"},
         nome + eta + eta + finito + risultato(1),
         eta_non_valida(std::string(64, 'x') + "...", 2)},
        {{"Ada 20 0\n", std::string(std::size_t{1} << 16U, '\n'), blocks, "Bea abc 30 1\n"},
         turno + nome + eta + eta + finito + risultato(2),
         eta_dopo_nome("abc", (std::uint64_t{1} << 32U) + 2)},
    };
    for (const Huge& each : huge) {
        Options options;
        options.timeout_ms = 600 * 1000;
        const Result r = run(each.input, options);
        EXPECT_EQ(r.out, each.out);
        EXPECT_EQ(r.err, each.err);
        EXPECT_EQ(r.status, 2);
    }
}

} // namespace
} // namespace test
