// The tests' fault library, loaded into the program with LD_PRELOAD.
#pragma once

#include "process.hpp"

#include <string>
#include <utility>
#include <vector>

namespace test {

// Options for a run with the library doing what `faults` ask of it.
inline Options injected(Input input, std::vector<std::string> faults)
{
    Options options;
    options.input = input;
    options.env = std::move(faults);
    options.env.emplace_back("LD_PRELOAD=" GUASTO);
    // The sanitizers' runtime would rather come first; it still works second.
    options.env.emplace_back("ASAN_OPTIONS=verify_asan_link_order=0");
    return options;
}

// Some systems (macOS) do not load libraries named in LD_PRELOAD: there a
// first write that moves nothing is not seen.
inline bool preloaded()
{
    static const bool loaded =
        run("Ada 30 1\n", injected(Input::Pipe, {"GUASTO_SCRITTURA=0:0"})).status == 1;
    return loaded;
}

} // namespace test
