// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The maggiorenni authors
//
// The tests' fault library, loaded into the program with LD_PRELOAD.
#pragma once

#include "process.hpp"
#include "texts.hpp"

#include <cstdlib>
#include <fstream>
#include <ios>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace test {

// A finished list whose output, 36 + 1559 * 42 + 21 + 1 bytes after the
// first prompt, ends with the line break that fills the output buffer
// exactly, so that its write is the one that meets a fault.
inline const std::string fills_the_output_buffer = times(1559, "a 1 0\n") + "a 1 1\n";

// Where the program can load the library from: ld.so splits LD_PRELOAD at
// blanks and colons, which a build path may hold, so the library is then
// copied to a directory of its own, removed at exit.
inline const std::string& guasto()
{
    static const std::string path = [] {
        std::string built = GUASTO;
        if (built.find_first_of(" :") == std::string::npos) {
            return built;
        }
        std::string dir = "/tmp/maggiorenni-guasto-XXXXXX";
        if (mkdtemp(dir.data()) == nullptr) {
            return built;
        }
        static std::string copy;
        copy = dir + "/libguasto.so";
        std::ifstream from(built, std::ios::binary);
        std::ofstream(copy, std::ios::binary) << from.rdbuf();
        (void)std::atexit([] {
            (void)unlink(copy.c_str());
            (void)rmdir(copy.substr(0, copy.rfind('/')).c_str());
        });
        return copy;
    }();
    return path;
}

// Options for a run with the library doing what `faults` ask of it.
inline Options injected(Input input, std::vector<std::string> faults)
{
    Options options;
    options.input = input;
    options.env = std::move(faults);
    options.env.emplace_back("LD_PRELOAD=" + guasto());
    // The sanitizers' runtime would rather come first; it still works second.
    options.env.emplace_back("ASAN_OPTIONS=verify_asan_link_order=0");
    return options;
}

// Some systems (macOS) do not load libraries named in LD_PRELOAD: there the
// library writes no count of calls at exit.
inline bool preloaded()
{
    static const bool loaded = [] {
        std::string path = "/tmp/maggiorenni-carica-XXXXXX";
        const int fd = mkstemp(path.data());
        if (fd < 0) {
            return false;
        }
        close(fd);
        (void)run("Ada 30 1\n", injected(Input::Pipe, {"GUASTO_CONTA=" + path}));
        std::ifstream file(path);
        std::string word;
        const bool counted = static_cast<bool>(file >> word);
        unlink(path.c_str());
        return counted;
    }();
    return loaded;
}

// The tests that need the library: skipped where the system does not load
// it, failed where it should have (Linux always does).
class Injected : public testing::Test {
  protected:
    void SetUp() override
    {
        if (!preloaded()) {
#ifdef __linux__
            FAIL() << "the fault library was not loaded";
#else
            GTEST_SKIP() << "this system does not load the fault library with LD_PRELOAD";
#endif
        }
    }
};

template <typename T> class InjectedWith : public Injected, public testing::WithParamInterface<T> {
};

} // namespace test
