// Times maggiorenni and the baseline on generated lists of persons read from
// a file, with standard output into a pipe, and prints the median of five
// runs, persons per second and peak memory.
//
// Peak memory is the resident high-water mark of the program's own image,
// read from /proc when the program exits (the process is traced to stop it
// there); the rusage figure would also count the benchmark's pages from
// before exec.
//
// Usage: maggiorenni_bench PROGRAM BASELINE

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int runs = 5;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

struct Input {
    std::string label;
    long persons = 0;
    std::string path;
    std::string result; // the line the program must end with
};

// Writes a list of `persons` persons, the first with a name of `name_bytes`
// bytes, and returns it with the result line it must give.
Input make_input(const std::string& dir, const std::string& label, long persons,
                 std::size_t name_bytes = 0)
{
    Input input{label, persons, dir + "/" + label + ".txt", {}};
    std::ofstream file(input.path);
    long adults = 0;
    for (long i = 0; i < persons; ++i) {
        const long age = (i * 7) % 90;
        adults += age >= 18 ? 1 : 0;
        if (i == 0 && name_bytes > 0) {
            file << std::string(name_bytes, 'n');
        } else {
            file << "Persona" << i;
        }
        file << ' ' << age << (i + 1 < persons ? " 0\n" : " 1\n");
    }
    if (!file.flush()) {
        fail(input.path);
    }
    input.result = "I maggiorenni sono = " + std::to_string(adults) + "\n";
    return input;
}

struct Sample {
    double seconds = 0;
    long peak_kib = 0;
};

long peak_kib_of(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    throw std::runtime_error("no VmHWM for " + std::to_string(pid));
}

// Lets the traced child run to its end; times it and reads its peak memory
// when it stops at exit. Leaves its wait status in `status`.
Sample follow_to_exit(pid_t pid, std::chrono::steady_clock::time_point start, int& status)
{
    // The first stop is at exec: ask to be stopped at exit as well.
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status) ||
        ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL) != 0) {
        fail("ptrace");
    }
    Sample sample;
    int deliver = 0;
    while (ptrace(PTRACE_CONT, pid, nullptr, deliver) == 0 && waitpid(pid, &status, 0) == pid &&
           WIFSTOPPED(status)) {
        deliver = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            sample.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            sample.peak_kib = peak_kib_of(pid);
        } else {
            deliver = WSTOPSIG(status); // a signal for the program: pass it on
        }
    }
    return sample;
}

// Runs `program` on `input` once; checks that its output ends in the result.
Sample measure(const std::string& program, const Input& input)
{
    std::array<int, 2> out{};
    if (pipe2(out.data(), O_CLOEXEC) != 0) {
        fail("pipe");
    }
    const int in = open(input.path.c_str(), O_RDONLY | O_CLOEXEC);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (in < 0 || null < 0) {
        fail("open");
    }

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        if (dup2(in, 0) < 0 || dup2(out[1], 1) < 0 || dup2(null, 2) < 0 ||
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            _exit(127);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in);
    close(null);
    close(out[1]);

    // Drain standard output as a fast reader would, keeping only its tail.
    std::string tail;
    std::thread reader([fd = out[0], &tail] {
        std::vector<char> buffer(1 << 16);
        ssize_t n = 0;
        while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
            tail.append(buffer.data(), static_cast<std::size_t>(n));
            if (tail.size() > 4096) {
                tail.erase(0, tail.size() - 256);
            }
        }
    });

    int status = 0;
    const Sample sample = follow_to_exit(pid, start, status);
    reader.join();
    close(out[0]);

    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || sample.peak_kib == 0 ||
        tail.size() < input.result.size() ||
        tail.compare(tail.size() - input.result.size(), std::string::npos, input.result) != 0) {
        throw std::runtime_error(program + " gave a wrong result on " + input.path);
    }
    return sample;
}

Sample median_of_runs(const std::string& program, const Input& input)
{
    std::vector<Sample> samples;
    samples.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        samples.push_back(measure(program, input));
    }
    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.seconds < b.seconds; });
    Sample median = samples[runs / 2];
    for (const Sample& s : samples) {
        median.peak_kib = std::max(median.peak_kib, s.peak_kib);
    }
    return median;
}

std::string row(const std::string& what, const std::string& label, const Sample& s, long persons)
{
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(1);
    line << "| " << what << " | " << label << " | " << s.seconds * 1000 << " | "
         << static_cast<long>(static_cast<double>(persons) / s.seconds) << " | " << s.peak_kib
         << " |";
    return line.str();
}

void bench(const std::string& program, const std::string& baseline)
{
    std::string dir = "/tmp/maggiorenni-bench-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) {
        fail("mkdtemp");
    }
    const std::vector<Input> inputs{
        make_input(dir, "1", 1),
        make_input(dir, "10000", 10'000),
        make_input(dir, "100000", 100'000),
        make_input(dir, "1000000", 1'000'000),
    };
    const Input long_name = make_input(dir, "1-nome-16MiB", 1, 16U << 20U);

    std::cout << "median of " << runs << " runs, input from a file, output into a pipe\n\n"
              << "| program | persons | median ms | persons/s | peak KiB |\n"
              << "|---|---|---|---|---|\n";
    std::vector<Sample> ours;
    std::vector<Sample> theirs;
    for (const Input& input : inputs) {
        ours.push_back(median_of_runs(program, input));
        theirs.push_back(median_of_runs(baseline, input));
        std::cout << row("maggiorenni", input.label, ours.back(), input.persons) << '\n'
                  << row("baseline", input.label, theirs.back(), input.persons) << '\n';
    }
    const Sample named = median_of_runs(program, long_name);
    std::cout << row("maggiorenni", "1, with a 16 MiB name", named, 1) << "\n\n";

    std::cout.setf(std::ios::fixed);
    std::cout.precision(1);
    std::cout << "speed-up over the baseline at 10^6 persons: "
              << theirs.back().seconds / ours.back().seconds << "x\n"
              << "ns per person beyond start-up (the 1-person run), 10^4, 10^5, 10^6:";
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        std::cout << ' '
                  << (ours[i].seconds - ours[0].seconds) * 1e9 /
                         static_cast<double>(inputs[i].persons - 1);
    }
    std::cout << "\npeak memory, 10^6 persons against 1: "
              << ours.back().peak_kib - ours[0].peak_kib << " KiB more\n"
              << "peak memory, a 16 MiB name against a short one: "
              << named.peak_kib - ours[0].peak_kib << " KiB more\n";

    std::filesystem::remove_all(dir);
}

} // namespace

int main(int argc, char** argv)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): argv is a C array
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() != 3) {
        std::cerr << "usage: maggiorenni_bench PROGRAM BASELINE\n";
        return 2;
    }
    try {
        bench(args[1], args[2]);
    } catch (const std::exception& e) {
        std::cerr << "maggiorenni_bench: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
