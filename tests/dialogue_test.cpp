// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The maggiorenni authors
//
// The whole dialogue, fed from a pipe or a file, checked byte for byte.

#include "process.hpp"
#include "texts.hpp"

#include <csignal>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace test {
namespace {

struct Case {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<Case> cases = {
    // What a finished list gives.
    {"one_adult", "Mario 20 1\n", turno + risultato(1), "", 0},
    {"two_persons", "Mario 20 0\nLuigi 15 1\n", turno + turno + risultato(1), "", 0},
    {"nobody_of_age", "Ada 3 0\nBea 17 1\n", turno + turno + risultato(0), "", 0},
    {"same_name_twice_counts_twice", "Ada 30 0 Ada 30 1", turno + turno + risultato(2), "", 0},
    {"answer_2_ends", "Mario 20 2\n", turno + risultato(1), "", 0},
    {"answer_minus_1_ends", "Mario 20 -1\n", turno + risultato(1), "", 0},
    {"answer_zero_spelt_otherwise_goes_on", "Ada 20 +0 Bea 20 00 Cid 20 -0 Dea 20 1",
     turno + turno + turno + turno + risultato(4), "", 0},

    // Nothing after the end is read: the first word left is told, blanks
    // alone are not.
    {"words_after_the_end", "Mario 20 1 Luigi 30 1\n", turno + risultato(1), oltre("Luigi"), 0},
    {"blanks_after_the_end", "Mario 20 1 \r\n\t\n\n  ", turno + risultato(1), "", 0},
    {"word_after_the_end_shown_escaped", "Mario 20 1\n\x1b[2J\"", turno + risultato(1),
     oltre(R"(\x1b[2J\")", 2), 0},
    {"list_ended_by_a_word_taken_as_the_answer", "Mario 20 si\nLuigi 30 0\nAnna 40 1\n",
     turno + finito + finito + risultato(1),
     risposta_non_valida("si") + risposta_non_valida("Luigi", 2) + oltre("0", 2), 2},

    // A word right after the answer 0 is the next name, and is told; one
    // after the answer that ends the list is a word after the end.
    {"name_glued_to_the_answer", "A 20 0B 30 1", turno + turno + risultato(2), attaccato("B"), 0},
    {"name_glued_to_the_answer_then_its_age_on_the_next_line", "Ada 30 0o\nBea 20 1\n",
     turno + nome + eta + eta + finito + risultato(2), attaccato("o") + eta_non_valida("Bea", 2),
     2},
    {"long_name_glued_to_the_answer", "A 20 0" + std::string(100, 'B') + " 30 1",
     turno + turno + risultato(2), attaccato(std::string(64, 'B') + "..."), 0},
    {"name_glued_to_a_sign_and_a_zero", "A 20 -0-5 30 1", turno + turno + risultato(2),
     attaccato("-5"), 0},
    {"word_glued_to_the_last_answer", "Mario 20 1x", turno + risultato(1), oltre("x"), 0},
    {"list_ending_in_a_glued_name", "A 20 0B", turno + nome + eta + risultato(1),
     attaccato("B") + terminato, 1},

    // Where the blanks and line breaks fall does not matter.
    {"one_token_a_line", "\n  Mario\n\n\t20 \n\n  1  \n", turno + risultato(1), "", 0},
    {"vertical_tab_and_form_feed", "Mario\v20\f0\f\vLuigi\v\f30\v1", turno + turno + risultato(2),
     "", 0},
    {"crlf_lines", "Mario\r\n20\r\n0\r\nLuigi\r\n30\r\n1\r\n", turno + turno + risultato(2), "", 0},
    {"no_final_line_break", "Mario 20 1", turno + risultato(1), "", 0},
    {"name_of_any_bytes", "\xc3\xa8-1/\x01 20 1\n", turno + risultato(1), "", 0},

    // A word that is not a number is dropped and the question asked again.
    // The list is finished, but not as typed: status 2.
    {"letters_after_the_age", "Mario 20anni 1\n", turno + finito + risultato(1),
     risposta_dopo_eta("anni", 20), 2},
    {"two_word_name", "Mario Rossi 20 1\n", nome + eta + eta + finito + risultato(1),
     eta_dopo_nome("Rossi"), 2},
    {"two_word_name_on_two_lines", "Mario\nRossi 20 1\n", nome + eta + eta + finito + risultato(1),
     eta_non_valida("Rossi", 2), 2},
    {"bad_answer", "Mario 20 si 0 Luigi 30 1\n", turno + finito + turno + risultato(2),
     risposta_non_valida("si"), 2},
    {"answer_out_of_range", "Mario 20 10000000000 1\n", turno + finito + risultato(1),
     risposta_fuori("10000000000"), 2},
    {"several_bad_words", "Mario x y 20 z 1\n",
     nome + eta + eta + eta + finito + finito + risultato(1),
     eta_dopo_nome("x") + eta_non_valida("y") + risposta_non_valida("z"), 2},
    {"count_kept_across_a_bad_word", "Ada 20 0 Bea abc 30 1",
     turno + nome + eta + eta + finito + risultato(2), eta_dopo_nome("abc"), 2},
    {"mistyped_age_with_digits_is_no_name", "Mario 2O 1\n", turno + finito + risultato(0),
     risposta_dopo_eta("O", 2), 2},
    {"first_word_with_a_digit_is_no_name", "Mario x20 20 1\n",
     nome + eta + eta + finito + risultato(1), eta_non_valida("x20"), 2},
    {"minus_then_digits_is_the_answer", "Mario 20-1", turno + risultato(1), "", 0},
    // A number ends at the first byte that is not a digit, even a control
    // or the byte next to a digit or a blank.
    {"backspace_after_the_age", "Mario 20\b 1", turno + finito + risultato(1),
     risposta_dopo_eta("\\x08", 20), 2},
    {"shift_out_after_the_age", "Mario 20\x0e 1", turno + finito + risultato(1),
     risposta_dopo_eta("\\x0e", 20), 2},
    {"slash_after_the_age", "Mario 2/ 1", turno + finito + risultato(0), risposta_dopo_eta("/", 2),
     2},
    {"colon_after_the_age", "Mario 1: 1", turno + finito + risultato(0), risposta_dopo_eta(":", 1),
     2},

    // The input ends before the list is finished.
    // No word at all, as at the end of several lists: a status of its own.
    {"empty_input", "", nome + risultato(0), terminato, 3},
    {"only_blanks", " \n\t\n", nome + risultato(0), terminato, 3},
    {"ends_after_name", "Mario\n", nome + eta + risultato(0), terminato, 1},
    {"ends_inside_a_name", "Mario", nome + eta + risultato(0), terminato, 1},
    {"ends_after_age_counts_it", "Mario 20\n", turno + risultato(1), terminato, 1},
    {"ends_after_age_without_break", "Mario 20", turno + risultato(1), terminato, 1},
    {"ends_after_going_on", "Mario 20 0\n", turno + nome + risultato(1), terminato, 1},
    {"ends_after_a_bad_word", "Mario abc\n", nome + eta + eta + risultato(0),
     eta_dopo_nome("abc") + terminato, 1},
    {"ends_inside_a_bad_number", "Mario 2147483648", nome + eta + eta + risultato(0),
     eta_fuori("2147483648") + terminato, 1},
    {"ends_inside_a_lone_sign", "Mario 20 -", turno + finito + risultato(1),
     risposta_non_valida("-") + terminato, 1},
};

class Dialogue : public testing::TestWithParam<std::tuple<Case, Input>> {};

TEST_P(Dialogue, WritesExactly)
{
    const Case& c = std::get<0>(GetParam());
    Options options;
    options.input = std::get<1>(GetParam());
    const Result r = run(c.input, options);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, options.input == Input::File ? per_file(c.err) : c.err);
    EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, Dialogue,
                         testing::Combine(testing::ValuesIn(cases),
                                          testing::Values(Input::Pipe, Input::File)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    testing::PrintToString(std::get<1>(info.param));
                         });

// A test name for a word typed by the user.
std::string name_of(const std::string& word)
{
    std::string name = "word_";
    for (const char c : word) {
        name += c == '+' ? "plus" : c == '-' ? "minus" : c == '!' ? "bang" : std::string(1, c);
    }
    return name;
}

// How an age is read and whether it counts.
struct Age {
    const char* text;
    bool counts;
};

void PrintTo(const Age& age, std::ostream* os)
{
    *os << age.text;
}

class Ages : public testing::TestWithParam<Age> {};

TEST_P(Ages, CountsFromEighteen)
{
    const Age& age = GetParam();
    const Result r = run(std::string("Mario ") + age.text + " 1\n");
    EXPECT_EQ(r.out, turno + risultato(age.counts ? 1 : 0));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, Ages,
                         testing::Values(Age{"18", true}, Age{"17", false}, Age{"0", false},
                                         Age{"-1", false}, Age{"-18", false}, Age{"+18", true},
                                         Age{"018", true}, Age{"00000000000000017", false},
                                         Age{"200", true}, Age{"2147483647", true},
                                         Age{"0002147483647", true}, Age{"-0", false},
                                         Age{"-2147483648", false}, Age{"-00000000018", false}),
                         [](const auto& info) { return name_of(info.param.text); });

// Words that are not a decimal integer in the 32-bit range, given as the
// age on a line of its own: each is dropped whole, named in its message so
// that no byte of it can drive a terminal and nothing in it hides, and the
// age is asked again.
struct BadWord {
    const char* name;
    std::string word;
    std::string shown;         // between the quotes of the message
    bool out_of_range = false; // a whole number, but not in 32 bits
};

void PrintTo(const BadWord& bad, std::ostream* os)
{
    *os << bad.name;
}

const std::string a64(64, 'a');
// U+202E in UTF-8, byte by byte, so that no string literal holds it.
const std::string right_to_left_override{'\xe2', '\x80', '\xae'};

const std::vector<BadWord> bad_words = {
    {"letters", "abc", "abc"},
    {"answer_word", "si", "si"},
    {"plus_alone", "+", "+"},
    {"minus_alone", "-", "-"},
    {"minus_letter", "-x", "-x"},
    {"two_signs", "+-1", "+-1"},
    {"double_minus", "--1", "--1"},
    {"letter_then_digits", "x20", "x20"},
    {"bang_then_digits", "!20", "!20"},
    {"comma_then_digits", ",20", ",20"},
    {"star_then_digits", "*20", "*20"},
    {"printable_edges", "!}~", "!}~"},
    {"last_control", "a\x1f", R"(a\x1f)"},
    {"one_past_the_largest", "2147483648", "2147483648", true},
    {"one_below_the_smallest", "-2147483649", "-2147483649", true},
    {"one_past_with_zeros", "0002147483648", "0002147483648", true},
    {"twenty_digits", "99999999999999999999", "99999999999999999999", true},
    {"wraps_to_18_in_64_bits", "18446744073709551634", "18446744073709551634", true},
    {"apostrophe", "D'Angelo", "D'Angelo"},
    {"double_quote", "a\"b", "a\\\"b"},
    {"eleven_digits_after_zeros", "0012345678901", "0012345678901", true},
    {"backslash", "a\\b", "a\\\\b"},
    {"escape_sequence", "\x1b[2J\x1b]0;x\x07", R"(\x1b[2J\x1b]0;x\x07)"},
    {"del_and_nul", std::string("a\x7f\0b", 4), "a\\x7f\\x00b"},
    {"accented_utf8", "ventitr\xc3\xa9", "ventitr\xc3\xa9"},
    {"four_byte_utf8", "\xf0\x9f\x8e\x82", "\xf0\x9f\x8e\x82"},
    {"no_break_space",
     "a\xc2\xa0"
     "b",
     "a\\u00a0b"},
    {"zero_width_space_before_digits",
     "\xe2\x80\x8b"
     "20",
     "\\u200b20"},
    {"right_to_left_override", "a" + right_to_left_override + "b", "a\\u202eb"},
    {"private_use_above_u_ffff", "\xf3\xb0\x80\x80", "\\U000f0000"},
    {"combining_mark_first",
     "\xcc\x81"
     "a",
     "\\u0301a"},
    {"combining_mark_after_a_letter", "e\xcc\x81", "e\xcc\x81"},
    // Default ignorable: they show nothing, wherever they stand.
    {"hangul_filler", "\xe3\x85\xa4", "\\u3164"},
    {"variation_selector_after_a_letter", "e\xef\xb8\x8f", "e\\ufe0f"},
    {"c1_control",
     "a\xc2\x9b"
     "31m",
     "a\\xc2\\x9b"
     "31m"},
    {"not_utf8", "\xff\xfe\x80", R"(\xff\xfe\x80)"},
    {"lead_byte_without_its_end", "\xc3x", "\\xc3x"},
    {"overlong", "\xc0\xaf", "\\xc0\\xaf"},
    {"surrogate", "\xed\xa0\x80", R"(\xed\xa0\x80)"},
    {"past_the_last_code_point", "\xf4\x90\x80\x80", R"(\xf4\x90\x80\x80)"},
    {"bytes_64", a64, a64},
    {"bytes_65", a64 + "b", a64 + "..."},
    {"letter_cut_at_byte_64", a64.substr(1) + "\xc3\xa8" + "b", a64.substr(1) + "..."},
    {"letter_ending_at_byte_64", a64.substr(2) + "\xc3\xa8" + "b", a64.substr(2) + "\xc3\xa8..."},
    {"bad_byte_at_byte_64", a64.substr(1) + "\xc3" + "bb", a64.substr(1) + "\\xc3..."},
    {"four_byte_letter_cut_at_byte_64", a64.substr(1) + "\xf0\x9f\x8e\x82" + "b",
     a64.substr(1) + "..."},
    {"escapes_past_byte_64", std::string(70, '\x01'),
     [] {
         std::string shown;
         for (int i = 0; i < 64; ++i) {
             shown += "\\x01";
         }
         return shown + "...";
     }()},
    {"ten_megabytes", std::string(10U << 20U, 'x'), std::string(64, 'x') + "..."},
};

class BadWords : public testing::TestWithParam<BadWord> {};

TEST_P(BadWords, AreNamedAndAskedAgain)
{
    const BadWord& bad = GetParam();
    const Result r = run("Mario\n" + bad.word + " 30 1\n");
    EXPECT_EQ(r.out, nome + eta + eta + finito + risultato(1));
    EXPECT_EQ(r.err, bad.out_of_range ? eta_fuori(bad.shown, 2) : eta_non_valida(bad.shown, 2));
    EXPECT_EQ(r.status, 2);
}

INSTANTIATE_TEST_SUITE_P(Words, BadWords, testing::ValuesIn(bad_words),
                         [](const auto& info) { return std::string(info.param.name); });

// The edges of well-formed UTF-8: each sequence is shown as it is, or as
// the character's \u escape (`shown`), or each of its bytes as \xHH.
struct Utf8 {
    const char* name;
    const char* bytes;
    bool shown;
    const char* escape = nullptr;
};

void PrintTo(const Utf8& utf8, std::ostream* os)
{
    *os << utf8.name;
}

std::string escaped(const std::string& bytes)
{
    static const char* const digits = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append("\\x").append(1, digits[b >> 4U]).append(1, digits[b & 15U]);
    }
    return text;
}

class Utf8Edges : public testing::TestWithParam<Utf8> {};

TEST_P(Utf8Edges, AreShownOrEscaped)
{
    const Utf8& edge = GetParam();
    const std::string bytes = edge.bytes;
    const Result r = run("Mario\n" + bytes + " 30 1\n");
    const std::string shown = edge.escape != nullptr ? edge.escape : bytes;
    EXPECT_EQ(r.err, eta_non_valida(edge.shown ? shown : escaped(bytes), 2));
    EXPECT_EQ(r.status, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Edges,
    testing::Values(
        Utf8{"c1_last", "\xc2\x9f", false}, Utf8{"u00a0", "\xc2\xa0", true, "\\u00a0"},
        Utf8{"u00bf", "\xc2\xbf", true}, Utf8{"u00c0", "\xc3\x80", true},
        Utf8{"u07ff", "\xdf\xbf", true}, Utf8{"lead_c1", "\xc1\xbf", false},
        Utf8{"two_bytes_bad_end", "\xdf\xc0", false}, Utf8{"u0800", "\xe0\xa0\x80", true},
        Utf8{"overlong_3", "\xe0\x9f\xbf", false}, Utf8{"u1000", "\xe1\x80\x80", true},
        Utf8{"ucfff", "\xec\xbf\xbf", true}, Utf8{"ud7ff", "\xed\x9f\xbf", true},
        Utf8{"surrogate_first", "\xed\xa0\x80", false},
        Utf8{"ue000", "\xee\x80\x80", true, "\\ue000"},
        Utf8{"uffff", "\xef\xbf\xbf", true, "\\uffff"},
        Utf8{"third_byte_low", "\xe1\x80\x7f", false},
        Utf8{"third_byte_high", "\xe1\x80\xc0", false}, Utf8{"u10000", "\xf0\x90\x80\x80", true},
        Utf8{"overlong_4", "\xf0\x8f\xbf\xbf", false}, Utf8{"u40000", "\xf1\x80\x80\x80", true},
        Utf8{"ufffff", "\xf3\xbf\xbf\xbf", true, "\\U000fffff"},
        Utf8{"u10ffff", "\xf4\x8f\xbf\xbf", true, "\\U0010ffff"},
        Utf8{"past_u10ffff", "\xf4\x90\x80\x80", false}, Utf8{"lead_f5", "\xf5\x80\x80\x80", false},
        Utf8{"fourth_byte_low", "\xf1\x80\x80\x7f", false},
        Utf8{"fourth_byte_high", "\xf1\x80\x80\xc0", false},
        Utf8{"cut_short", "\xf1\x80\x80", false}, Utf8{"two_bytes_then_del", "\xc3\x7f", false},
        Utf8{"three_bytes_second_del", "\xe1\x7f\x80", false},
        Utf8{"three_bytes_second_high", "\xe1\xc0\x80", false},
        Utf8{"four_bytes_second_del", "\xf1\x7f\x80\x80", false},
        Utf8{"four_bytes_second_high", "\xf1\xc0\x80\x80", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Of a word cut short, nothing is shown that an earlier word left behind.
TEST(Dialogue, BadWordAfterALongerOne)
{
    const Result r = run("Mario\n\xf1\x80\x80\x80 \xf1\x80\x80 30 1\n");
    EXPECT_EQ(r.err, eta_non_valida("\xf1\x80\x80\x80", 2) + eta_non_valida(R"(\xf1\x80\x80)", 2));
    EXPECT_EQ(r.status, 2);
}

// A block of input ends 3 bytes into the word, from a file, and wherever
// the pipe's writes fall.
TEST(Dialogue, WordAcrossTheEdgeOfABlockIsNamedWhole)
{
    const std::string out = nome + eta + eta + finito + risultato(1);
    // And one that starts 10 bytes before the edge and runs far past it.
    std::string digits;
    for (int i = 0; i < 10; ++i) {
        digits += "x123456789";
    }
    const std::vector<std::pair<std::string, std::string>> words = {
        {std::string(65536 - 3 - 1, 'n') + "\nabcdef", "abcdef"},
        {std::string(65536 - 10 - 1, 'n') + "\n" + digits, digits.substr(0, 64) + "..."}};
    for (const auto& [head, shown] : words) {
        for (const Input in : {Input::File, Input::Pipe}) {
            Options options;
            options.input = in;
            const Result r = run(head + "\n030 1\n", options);
            EXPECT_EQ(r.out, out);
            EXPECT_EQ(r.err, eta_non_valida(shown, 2));
            EXPECT_EQ(r.status, 2);
        }
    }
}

// An input across the edge of a block of input, and what it gives.
struct Edge {
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// Runs each of `edges` from a file, where the edge falls at 64 KiB, and
// through a pipe, wherever its writes fall.
void expect_from_file_and_pipe(const std::vector<Edge>& edges)
{
    for (const Edge& edge : edges) {
        for (const Input in : {Input::File, Input::Pipe}) {
            Options options;
            options.input = in;
            const Result r = run(edge.input, options);
            EXPECT_EQ(r.out, edge.out) << in;
            EXPECT_EQ(r.err, edge.err) << in;
            EXPECT_EQ(r.status, edge.status) << in;
        }
    }
}

// Where a block of input ends inside the words that a message's hints
// speak of, and at the edges of what the reader keeps of a word, from a
// file and wherever the pipe's writes fall.
TEST(Dialogue, WordsAtTheEdgesOfABlock)
{
    const std::string x(70000, 'x');
    const std::string name(65534, 'n');
    const std::string once = nome + eta + eta + finito + risultato(1);
    expect_from_file_and_pipe({
        // The age's digit the last byte of a block, the typo the first of
        // the next; and the other way round, a blank at the edge.
        {name + " 2O 1\n", turno + finito + risultato(0), risposta_dopo_eta("O", 2), 2},
        {name.substr(1) + " 2 O 1\n", turno + finito + risultato(0), risposta_non_valida("O"), 2},
        // A word longer than a block, with a digit only at its end.
        {"a " + x + " 20 1\n", once, eta_dopo_nome(x.substr(0, 64) + "..."), 2},
        {"a " + x + "5 20 1\n", once, eta_non_valida(x.substr(0, 64) + "..."), 2},
        // A number whose zeros fill most of a block, a word of two blocks,
        // a word cut short after a longer one.
        {std::string("Mario -") + std::string(65525, '0') + "21474836480 20 1\n", once,
         eta_fuori(std::string("-") + std::string(63, '0') + "..."), 2},
        {std::string("Mario ") + std::string(131036, 'a') + " 20 1\n", once,
         eta_dopo_nome(std::string(64, 'a') + "..."), 2},
        {"Mario aa\xa9 b\xc3 20 1", nome + eta + eta + eta + finito + risultato(1),
         eta_dopo_nome("aa\\xa9") + eta_non_valida("b\\xc3"), 2},
        // A dropped word's first 60 bytes in one block, the rest in the next.
        {name.substr(59) + " " + std::string(60, 'a') + std::string(200, 'b') + " 20 1\n", once,
         eta_dopo_nome(std::string(60, 'a') + "bbbb..."), 2},
        // A number whose digits after the edge start with a zero.
        {std::string(65533, 'A') + " 100 1\n", turno + risultato(1), "", 0},
        {std::string(65533, 'A') + " 10000000000 20 1\n", once, eta_fuori("10000000000"), 2},
        // A number of twenty significant digits across the edge.
        {name.substr(10) + " 12345678901234567890 20 1\n", once, eta_fuori("12345678901234567890"),
         2},
        // The blanks before the age's word: a line break or a blank as the
        // last byte of a block, and the age's digits across the edge.
        {name + "n\nanni 20 1\n", once, eta_non_valida("anni", 2), 2},
        {name + "n anni 20 1\n", once, eta_dopo_nome("anni"), 2},
        {name + " 2" + "0 1\n", turno + risultato(1), "", 0},
        // A name right after the answer 0, across the edge.
        {name.substr(2) + " 2 0" + "Bea 30 1\n", turno + turno + risultato(1), attaccato("Bea"), 0},
        {name.substr(3) + " 2 0" + "Bea 30 1\n", turno + turno + risultato(1), attaccato("Bea"), 0},
        // An answer right after the age, its sign the last byte of a block.
        {name.substr(2) + " 20+" + "x 1\n", turno + finito + risultato(1),
         risposta_dopo_eta("+x", 20), 2},
        // An answer right after the age whose zeros run past a block; the
        // word after it stands after a blank.
        {std::string("Mario 2-") + std::string(70000, '0') + "99999999999 si 1\n",
         turno + finito + finito + risultato(0),
         risposta_fuori_dopo_eta(std::string("-") + std::string(63, '0') + "...", 2) +
             risposta_non_valida("si"),
         2},
    });
}

// Names of every length from 1 to 20, each twice, after a long one: a name
// of a new length and one of the length before are taken differently.
TEST(Dialogue, NamesOfEveryLength)
{
    std::string input = std::string(100, 'n') + " 20 0\n";
    std::string out = turno;
    const std::string letters = "abcdefghijklmnopqrst";
    for (std::size_t length = 1; length <= letters.size(); ++length) {
        for (int twice = 0; twice < 2; ++twice) {
            input.append(letters.substr(0, length)).append(" 20 0\n");
            out += turno;
        }
    }
    input += "fine 20 1\n";
    out += turno + risultato(2 * 20 + 2);
    const Result r = run(input);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// The first two names of one length, from 1 to 20: the second is copied
// into the string that the first left, at its smallest.
TEST(Dialogue, FirstTwoNamesOfOneLength)
{
    const std::string letters = "abcdefghijklmnopqrst";
    for (std::size_t length = 1; length <= letters.size(); ++length) {
        SCOPED_TRACE(length);
        const std::string name = letters.substr(0, length);
        std::string input = name;
        input.append(" 20 0\n").append(name).append(" 17 1\n");
        const Result r = run(input);
        EXPECT_EQ(r.out, turno + turno + risultato(1));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

// Of a file, the rest after the end is looked at up to its first word,
// however many blanks come first, and that word is told whole across a
// block's edge.
TEST(Dialogue, WordAfterTheEndOfAFile)
{
    const std::string blanks = times(50000, " \n\t\r");
    const std::string to_the_edge(65536 - 10 - 3, ' ');
    const std::vector<std::pair<std::string, std::string>> rests = {
        {blanks + "Luigi 30 1\n", oltre_file("Luigi", 50001)},
        {to_the_edge + "abcdef", oltre_file("abcdef")},
        {to_the_edge + std::string(100, 'x'), oltre_file(std::string(64, 'x') + "...")},
        {blanks, ""},
    };
    for (const auto& [rest, err] : rests) {
        Options options;
        options.input = Input::File;
        const Result r = run("Mario 20 1" + rest, options);
        EXPECT_EQ(r.out, turno + risultato(1));
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(r.status, 0);
    }
}

// Of a file, the next reader gets exactly what follows the last digit of
// the answer that ended the list, wherever that falls, whatever the
// program looked at after it; a list that does not finish leaves the file
// at its end.
TEST(Dialogue, NextReaderOfAFileGoesOnAfterTheList)
{
    struct Rest {
        const char* what;
        std::string list; // ends with the answer that ends it
        std::string rest;
        std::string out;
        std::string err;
        int status;
    };
    const std::string block(65536, ' ');
    const std::string blanks(200000, ' ');
    const std::string long_word = std::string(1, ' ') + std::string(300000, 'L');
    const std::vector<Rest> rests = {
        {"inside a block", "Mario 20 1", "\nLuigi 30 1\n", turno + risultato(1),
         oltre_file("Luigi", 2), 0},
        {"at its end", "Mario 20 1", "", turno + risultato(1), "", 0},
        {"blanks alone after it", "Mario 20 1", " \n\t\r\n", turno + risultato(1), "", 0},
        {"its digit the block's last byte", block.substr(10) + "Mario 20 1", "\nLuigi",
         turno + risultato(1), oltre_file("Luigi", 2), 0},
        {"its digits across the block's edge", block.substr(11) + "Mario 20 10", "x",
         turno + risultato(1), oltre_file("x"), 0},
        {"the rest from the next block on", block.substr(11) + "Mario 20 1", " Luigi 30 1",
         turno + risultato(1), oltre_file("Luigi"), 0},
        {"after 100,000 persons", times(99999, "Ada 20 0\n") + "Ada 20 1", "\nBea 30 1\n",
         times(100000, turno) + risultato(100000), oltre_file("Bea", 100001), 0},
        {"200,000 blanks before the next word", "Mario 20 1", blanks + "Luigi 30 1\n",
         turno + risultato(1), oltre_file("Luigi"), 0},
        {"words dropped on the way", "Mario venti 20 si 1", "\nLuigi",
         nome + eta + eta + finito + finito + risultato(1),
         eta_dopo_nome("venti") + risposta_non_valida("si") + oltre_file("Luigi", 2), 2},
        {"a long word after it, read no further", "Mario 20 1", long_word, turno + risultato(1),
         oltre_file(std::string(64, 'L') + "..."), 0},
    };
    for (const Rest& each : rests) {
        Options options;
        options.input = Input::File;
        options.rest = true;
        const Result r = run(each.list + each.rest, options);
        EXPECT_TRUE(r.rest == each.rest) << each.what << ": " << r.rest.size() << " bytes left";
        EXPECT_TRUE(r.out == each.out) << each.what;
        EXPECT_EQ(r.err, each.err) << each.what;
        EXPECT_EQ(r.status, each.status) << each.what;
    }

    Options options;
    options.input = Input::File;
    options.rest = true;
    const Result r = run("Mario 20 0\n", options);
    EXPECT_EQ(r.rest, "");
    EXPECT_EQ(r.status, 1);
}

// Two lists in one file, read by two runs in turn, each counting its own.
TEST(Dialogue, TwoListsInOneFileReadInTurn)
{
    const int file = file_with("Ada 30 0 Bea 10 1\nCid 40 0\nDea 50 1\n");
    const std::vector<std::string> results = {turno + turno + risultato(1),
                                              turno + turno + risultato(2), nome + risultato(0)};
    const std::vector<std::string> messages = {oltre_file("Cid", 2), "", terminato};
    for (std::size_t turn = 0; turn < results.size(); ++turn) {
        const Result r = run_on(file);
        EXPECT_EQ(r.out, results[turn]) << "run " << turn;
        EXPECT_EQ(r.err, messages[turn]) << "run " << turn;
        EXPECT_EQ(r.status, turn < 2 ? 0 : 3) << "run " << turn;
    }
    close(file);
}

// A list saved as UTF-16, with its byte-order mark or without, in either
// byte order, is told as such once, before the other messages, with the
// command that converts it; the rest goes as for any input. A name that
// holds a NUL is not taken for it.
TEST(Dialogue, ListInUtf16IsTold)
{
    const std::string told = "maggiorenni: l'input sembra in UTF-16: convertirlo prima con "
                             "iconv -f UTF-16 -t UTF-8\n";
    const auto wide = [](const std::string& text, bool big_endian) {
        std::string out;
        for (const char c : text) {
            out += big_endian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
        }
        return out;
    };
    const std::string list = "Ada 30 1\n";
    const std::vector<std::pair<std::string, std::string>> lists = {
        {"\xff\xfe" + wide(list, false), R"(\xff\xfeA\x00d\x00a\x00)"},
        {wide(list, false), R"(A\x00d\x00a\x00)"},
        {"\xfe\xff" + wide(list, true), R"(\xfe\xff\x00A\x00d\x00a)"},
        {wide(list, true), R"(\x00A\x00d\x00a)"},
    };
    for (const auto& [input, name] : lists) {
        for (const Input from : {Input::Pipe, Input::File}) {
            Options options;
            options.input = from;
            const Result r = run(input, options);
            EXPECT_EQ(r.err.substr(0, told.size()), told) << name;
            EXPECT_EQ(r.err.find(told, 1), std::string::npos) << name;
            EXPECT_NE(r.err.find("eta' non valida"), std::string::npos) << name;
            EXPECT_EQ(r.status, 1) << name;
        }
    }
    // Its sign alone; a name of the last letters.
    EXPECT_EQ(run("\xff\xfe").err, told + terminato);
    EXPECT_EQ(run(wide("Zz 20 1", false)).err.substr(0, told.size()), told);
    // Not a list in UTF-16: a NUL inside a name or before it, a byte of the
    // mark alone, NULs after digits or after the signs next to the letters.
    const std::vector<std::string> plains = {{"n\0ul 20 1 abc\n", 14},  {"ab\0c 20 1 abc\n", 14},
                                             {"\0x 20 1 abc\n", 12},    "\xffx 20 1 abc\n",
                                             "\xfex 20 1 abc\n",        {"9\0009\0 20 1 abc\n", 14},
                                             {"@\0@\0 20 1 abc\n", 14}, {"[\0[\0 20 1 abc\n", 14}};
    for (const std::string& plain : plains) {
        EXPECT_EQ(run(plain).err.find("UTF-16"), std::string::npos) << plain;
    }
}

// Leading zeros make a number as long as one likes.
TEST(Dialogue, AgeOfTenMegabytesOfZeros)
{
    const Result r = run("Mario " + std::string(10U << 20U, '0') + "18 1\n");
    EXPECT_EQ(r.out, turno + risultato(1));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// A message gives the line on which its word stands, one for each line
// feed before it, CRLF as one, across the edges of blocks, from a file and
// through a pipe.
TEST(Dialogue, MessagesSayOnWhichLine)
{
    const std::string thousand =
        times(536, "Ada 20 0\n") + "Bea 3O 0\n" + times(462, "Cid 20 0\n") + "Dea 20 1\n";
    std::string crlf = thousand;
    for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) {
        crlf.insert(at, 1, '\r');
    }
    // 10922 lines of 6 bytes, then a word from 2 bytes before the edge.
    const std::string to_the_edge = times(10922, "a 1 0\n") + "B ";
    const std::string asked_twice = nome + eta + eta + finito;
    // A message every other line, over many blocks: each block's lines
    // counted once, whether a message began them or not.
    std::string every_other;
    for (std::uint64_t line = 2; line <= 40000; line += 2) {
        every_other += eta_dopo_nome("x", line);
    }
    const std::vector<Edge> lists = {
        {times(20000, "Ada 20 0\nBea x 20 0\n") + "Cid 20 1\n",
         times(20000, turno + asked_twice) + turno + risultato(40001), every_other, 2},
        {thousand, times(537, turno) + finito + times(463, turno) + risultato(999),
         risposta_dopo_eta("O", 3, 537), 2},
        {crlf, times(537, turno) + finito + times(463, turno) + risultato(999),
         risposta_dopo_eta("O", 3, 537), 2},
        {times(99998, "Ada 20 0\n") + "Bea abc 20 0\nCid 20 1\n",
         times(99998, turno) + asked_twice + turno + risultato(100000), eta_dopo_nome("abc", 99999),
         2},
        {to_the_edge + "xyzw 20 0\nC abc 20 1\n",
         times(10922, turno) + asked_twice + asked_twice + risultato(2),
         eta_dopo_nome("xyzw", 10923) + eta_dopo_nome("abc", 10924), 2},
    };
    for (const Edge& list : lists) {
        for (const Input in : {Input::File, Input::Pipe}) {
            Options options;
            options.input = in;
            const Result r = run(list.input, options);
            EXPECT_TRUE(r.out == list.out) << in << ": " << r.out.size() << " bytes";
            EXPECT_EQ(r.err, list.err) << in;
            EXPECT_EQ(r.status, list.status) << in;
        }
    }
}

// Numbers longer than a block of input, read from a file and from a pipe:
// the leading zeros do not count, the sign does, and one dropped after all
// is shown from its first byte. (Each input starts as a std::string: GCC 12
// sees a false overlap in a literal + a temporary at C++23.)
TEST(Dialogue, NumbersLongerThanABlock)
{
    const std::string zeros(70000, '0');
    expect_from_file_and_pipe({
        {std::string("Mario -") + zeros + "18 1\n", turno + risultato(0), "", 0},
        {std::string("Mario +") + zeros + "18 " + zeros + "1\n", turno + risultato(1), "", 0},
        {std::string("Mario ") + zeros + "x 1\n", turno + finito + risultato(0),
         risposta_dopo_eta("x", 0), 2},
        {std::string("Mario\n") + zeros + "12345678901 20 1\n",
         nome + eta + eta + finito + risultato(1), eta_fuori(std::string(64, '0') + "...", 2), 2},
        {std::string("Mario\n-") + zeros + "2147483649 20 1\n",
         nome + eta + eta + finito + risultato(1),
         eta_fuori(std::string("-").append(63, '0') + "...", 2), 2},
        // A number that fills the buffer exactly: a sign and zeros, or
        // zeros and the digits that count.
        {std::string("Mario -") + std::string(65535, '0') + " 1\n", turno + risultato(0), "", 0},
        {std::string("Mario ") + std::string(65534, '0') + "18 1\n", turno + risultato(1), "", 0},
        // Little of it left once the zeros are let go; and a word after it
        // shown as itself.
        {std::string("Mario\n") + std::string(65540, '0') + "12345678901 abc 20 1\n",
         nome + eta + eta + eta + finito + risultato(1),
         eta_fuori(std::string(64, '0') + "...", 2) + eta_non_valida("abc", 2), 2},
    });
}

// "17.9" is the age 17 and leaves ".9" for the answer; "0x10" is the answer 0
// and leaves "x10" as the next name, which is told.
TEST(Dialogue, NumberStopsAtTheFirstCharacterThatCannotContinueIt)
{
    const Result r = run("Mario 17.9 0x10 20 1\n");
    EXPECT_EQ(r.out, turno + finito + turno + risultato(1));
    EXPECT_EQ(r.err, risposta_dopo_eta(".9", 17) + attaccato("x10"));
    EXPECT_EQ(r.status, 2);
}

TEST(Dialogue, DiagnosticComesAfterThePromptsBeforeIt)
{
    Options options;
    options.output = Output::Merged;
    const Result r = run("Mario abc 20 1", options);
    EXPECT_EQ(r.out, nome + eta + eta_dopo_nome("abc") + eta + finito + risultato(1));
    const Result ended = run("Mario 20 0", options);
    EXPECT_EQ(ended.out, turno + nome + terminato + risultato(1));
    // Far from each other, past a block of output.
    const std::string many = times(3000, "Ada 20 0\n");
    const Result bulk = run(many + "Bea x 20 0\n" + many + "Cid si 20 1\n", options);
    EXPECT_TRUE(bulk.out == times(3000, turno) + nome + eta + eta_dopo_nome("x", 3001) + eta +
                                finito + times(3000, turno) + nome + eta +
                                eta_dopo_nome("si", 6002) + eta + finito + risultato(6002))
        << bulk.out.size() << " bytes";
}

// Arguments change nothing of the dialogue or its status; one line on
// standard error, before anything else, says that they are ignored and how
// to give a list, quoting the first as a word of the input.
TEST(Dialogue, TellsThatArgumentsAreIgnored)
{
    const std::string how = ": l'elenco si legge dallo standard input (per un file: "
                            "maggiorenni < FILE)\n";
    struct Arguments {
        std::vector<std::string> args;
        std::string told;
    };
    const std::vector<Arguments> given = {
        {{"lista.txt"}, "maggiorenni: argomento ignorato \"lista.txt\"" + how},
        {{"--help", "-v", "x"}, "maggiorenni: argomenti ignorati, il primo \"--help\" di 3" + how},
        {{"\x1b]0;x\x07"}, R"(maggiorenni: argomento ignorato "\x1b]0;x\x07")" + how},
    };
    const std::string asked = nome + eta + eta + finito + risultato(1);
    for (const Arguments& each : given) {
        for (const Input input : {Input::Pipe, Input::File}) {
            Options options;
            options.input = input;
            options.args = each.args;
            const Result r = run("Mario abc 20 1\n", options);
            EXPECT_EQ(r.out, asked) << each.args[0];
            EXPECT_EQ(r.err, each.told + eta_dopo_nome("abc")) << each.args[0];
            EXPECT_EQ(r.status, 2) << each.args[0];
        }
    }
    // An empty argument too.
    Options options;
    options.args = {""};
    EXPECT_EQ(run("", options).err, "maggiorenni: argomento ignorato \"\"" + how + terminato);
}

TEST(Dialogue, IgnoresTheLocale)
{
    Options options;
    options.env = {"LANG=it_IT.UTF-8", "LC_ALL=it_IT.UTF-8", "LC_NUMERIC=it_IT.UTF-8"};
    std::string input;
    std::string out;
    for (int i = 0; i < 1234; ++i) {
        input += "Persona 30 0\n";
        out += turno;
    }
    input += "Ultima 30 1\n";
    out += turno + risultato(1235);
    const Result r = run(input, options);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);

    options.env = {"LANG=xx_YY.nessuno", "LC_ALL=xx_YY.nessuno"};
    const Result missing = run(input, options);
    EXPECT_EQ(missing.out, out);
    EXPECT_EQ(missing.err, "");
    EXPECT_EQ(missing.status, 0);
}

TEST(Dialogue, BrokenPipeEndsWithSigpipe)
{
    Options options;
    options.output = Output::BrokenPipe;
    const Result r = run("Mario 20 1\n", options);
    EXPECT_EQ(r.signal, SIGPIPE);
    EXPECT_EQ(r.err, "");
}

TEST(Dialogue, LongNameAndManyPersons)
{
    std::string input = std::string(3 << 20, 'n') + " 40 0\n";
    std::string out = turno;
    long adults = 1;
    for (int i = 0; i < 100000; ++i) {
        const int age = i % 37;
        adults += age >= 18 ? 1 : 0;
        // Appended piece by piece: GCC 12 sees a false overlap in a chain of +.
        input.append("p").append(std::to_string(i)).append(" ");
        input.append(std::to_string(age)).append(" 0\n");
        out += turno;
    }
    input += "fine 5 1\n";
    out += turno + risultato(adults);
    for (const Input in : {Input::Pipe, Input::File}) {
        Options options;
        options.input = in;
        const Result r = run(input, options);
        EXPECT_TRUE(r.out == out) << "output differs, " << r.out.size() << " bytes";
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

// A name is never printed, so only its start is kept: a name of a gigabyte
// goes through in a few MiB, and one that never ends keeps the program
// reading, as wc -w < /dev/zero does.
TEST(Dialogue, NameOfAGigabyteFitsInLittleMemory)
{
    if (emulated()) {
        GTEST_SKIP() << "an emulator needs more address space of its own than the limit";
    }
    Feed feed{"", std::string(1U << 16U, 'n'), std::uint64_t{1} << 14U, " 20 1\n"};
    Options options;
#ifndef MAGGIORENNI_SANITIZE // which reserves terabytes of address space
    options.address_space = std::uint64_t{64} << 20U;
#endif
    const Result r = run(feed, options);
    EXPECT_EQ(r.out, turno + risultato(1));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

} // namespace
} // namespace test
