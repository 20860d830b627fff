// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The maggiorenni authors

#include "process.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Not every system's <unistd.h> declares it.
extern char** environ; // NOLINT(readability-redundant-declaration)

namespace test {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void close_fd(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

int open_fd(const char* path, int flags)
{
    const int fd = open(path, flags | O_CLOEXEC);
    if (fd < 0) {
        fail(path);
    }
    return fd;
}

// The bytes of a feed, a piece at a time: whole bodies, about 64 KiB at once.
class Pieces {
  public:
    explicit Pieces(const Feed& feed)
    {
        const std::uint64_t per_block = std::clamp<std::uint64_t>(
            (std::uint64_t{1} << 16U) / std::max<std::size_t>(1, feed.body.size()), 1,
            std::max<std::uint64_t>(feed.times, 1));
        for (std::uint64_t i = 0; i < per_block; ++i) {
            block_ += feed.body;
        }
        left_ = {{{feed.head, 1},
                  {block_, feed.times / per_block},
                  {feed.body, feed.times % per_block},
                  {feed.tail, 1}}};
        next();
    }

    // What is left of the current piece; empty at the end.
    [[nodiscard]] std::string_view current() const
    {
        return current_;
    }

    void advance(std::size_t n)
    {
        current_.remove_prefix(n);
        if (current_.empty()) {
            next();
        }
    }

  private:
    void next()
    {
        while (current_.empty() && at_ < left_.size()) {
            auto& [piece, times] = left_.at(at_);
            if (times == 0) {
                ++at_;
                continue;
            }
            current_ = piece;
            --times;
        }
    }

    std::string block_;
    // Each piece and how many times it is still to come.
    std::array<std::pair<std::string_view, std::uint64_t>, 4> left_{};
    std::size_t at_ = 0;
    std::string_view current_;
};

// A regular file holding `feed`, opened for reading from its start.
int file_with(const Feed& feed, std::uint64_t hole)
{
    std::string path = "/tmp/maggiorenni-test-XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        fail("mkostemp");
    }
    unlink(path.c_str());
    for (Pieces pieces(feed); !pieces.current().empty(); pieces.advance(pieces.current().size())) {
        write_all(fd, std::string(pieces.current()));
    }
    const off_t end = lseek(fd, 0, SEEK_CUR);
    if (hole > 0 && ftruncate(fd, end + static_cast<off_t>(hole)) != 0) {
        fail("ftruncate");
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        fail("lseek");
    }
    return fd;
}

// A new empty file, open for writing only.
int write_only_file()
{
    std::string path = "/tmp/maggiorenni-test-XXXXXX";
    int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        fail("mkostemp");
    }
    close_fd(fd);
    fd = open_fd(path.c_str(), O_WRONLY);
    unlink(path.c_str());
    return fd;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void become_program(const Stdio& stdio, char* const* argv, char* const* envp,
                                 const Options& options)
{
    // Where the system takes no limit on the address space (macOS), the run
    // goes without; a stack limit that cannot be set fails the run.
    if (options.address_space > 0) {
        const auto bytes = static_cast<rlim_t>(options.address_space);
        const rlimit limit{bytes, bytes};
        (void)setrlimit(RLIMIT_AS, &limit);
    }
    if (options.stack > 0) {
        const auto bytes = static_cast<rlim_t>(options.stack);
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_STACK, &limit) != 0) {
            _exit(127);
        }
    }
    if (stdio.controlling_terminal && (setsid() < 0 || ioctl(stdio.in, TIOCSCTTY, 0) < 0)) {
        _exit(127);
    }
    const int tty = stdio.err_dev_tty ? open("/dev/tty", O_RDWR | O_CLOEXEC) : -1;
    if (stdio.err_dev_tty && tty < 0) {
        _exit(127);
    }
    // Copies first, so that placing one never overwrites another; dup2
    // clears close-on-exec on the placed descriptor only.
    const std::array<int, 3> wanted{stdio.in, stdio.out, stdio.err_dev_tty ? tty : stdio.err};
    std::array<int, 3> copies{-1, -1, -1};
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted.at(i) >= 0 && (copies.at(i) = fcntl(wanted.at(i), F_DUPFD_CLOEXEC, 3)) < 0) {
            _exit(127);
        }
    }
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const int target = static_cast<int>(i);
        if (copies.at(i) < 0) {
            close(target);
        } else if (dup2(copies.at(i), target) < 0) {
            _exit(127);
        }
    }
    // The tests ignore SIGPIPE; the program must start as from a shell,
    // unless asked to start as after `trap '' PIPE`.
    if (signal(SIGPIPE, options.sigpipe_ignored ? SIG_IGN : SIG_DFL) == SIG_ERR) {
        _exit(127);
    }
    execve(*argv, argv, envp);
    _exit(127);
}

} // namespace

std::ostream& operator<<(std::ostream& os, Input input)
{
    switch (input) {
    case Input::Pipe:
        return os << "pipe";
    case Input::File:
        return os << "file";
    case Input::Closed:
        return os << "closed";
    case Input::Directory:
        return os << "directory";
    case Input::WriteOnly:
        return os << "write_only";
    }
    return os << "input";
}

std::ostream& operator<<(std::ostream& os, Output output)
{
    switch (output) {
    case Output::Pipe:
        return os << "pipe";
    case Output::Merged:
        return os << "merged";
    case Output::DevFull:
        return os << "dev_full";
    case Output::Closed:
        return os << "closed";
    case Output::BrokenPipe:
        return os << "broken_pipe";
    }
    return os << "output";
}

bool emulated()
{
    const char* value = std::getenv("MAGGIORENNI_EMULATED");
    return value != nullptr && std::string_view(value) == "1";
}

int file_with(const std::string& input, std::uint64_t hole)
{
    return file_with(Feed{input, {}, 0, {}}, hole);
}

std::string read_all(int fd)
{
    std::string all;
    std::array<char, 65536> buffer{};
    ssize_t n = 0;
    while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
        all.append(buffer.data(), static_cast<std::size_t>(n));
    }
    if (n < 0) {
        fail("read");
    }
    return all;
}

Pipe make_pipe()
{
    Pipe fds{-1, -1};
#ifdef MAGGIORENNI_HAVE_PIPE2
    if (pipe2(fds.data(), O_CLOEXEC) != 0) {
        fail("pipe");
    }
#else
    // The tests start no process while a pipe is being made, so no child
    // can inherit these before they are closed on exec.
    if (pipe(fds.data()) != 0 || fcntl(fds[0], F_SETFD, FD_CLOEXEC) != 0 ||
        fcntl(fds[1], F_SETFD, FD_CLOEXEC) != 0) {
        fail("pipe");
    }
#endif
    return fds;
}

pid_t spawn(const Stdio& stdio, const Options& options)
{
    // The program built here, or another build of it named in the
    // environment (to run the suite against a changed program).
    const char* other = std::getenv("MAGGIORENNI_PROGRAM");
    std::vector<std::string> words{other != nullptr && *other != '\0' ? other : PROGRAM};
    words.insert(words.end(), options.args.begin(), options.args.end());
    std::vector<std::string> settings;
    // environ is a C array ended by a null pointer.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    // Less what the environment preloads (faketime under reprotest, say),
    // which would open descriptors of its own in the program before main.
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string_view(*e).rfind("LD_PRELOAD=", 0) != 0) {
            settings.emplace_back(*e);
        }
    }
    settings.insert(settings.end(), options.env.begin(), options.env.end());

    // Built before fork: the child may only exec.
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> result(strings.size() + 1, nullptr);
        std::transform(strings.begin(), strings.end(), result.begin(),
                       [](std::string& s) { return s.data(); });
        return result;
    };
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(settings);

    const pid_t pid = fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        become_program(stdio, argv.data(), envp.data(), options);
    }
    return pid;
}

void wait_for(pid_t pid, Result& result, int timeout_ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    result.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
}

bool read_until(int fd, std::string& seen, std::size_t size, int timeout_ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::array<char, 4096> buffer{};
    while (seen.size() < size) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
            return false;
        }
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n <= 0) {
            return true; // closed; a terminal's master reports EIO
        }
        seen.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return true;
}

void write_all(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, &data.at(done), data.size() - done);
        if (n < 0) {
            fail("write");
        }
        done += static_cast<std::size_t>(n);
    }
}

namespace {

// Keeps what `fd` gives in `into`: all of it, or its last `keep` bytes.
void collect(int& fd, std::string& into, std::uint64_t* count, std::size_t keep,
             std::vector<char>& buffer)
{
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n <= 0) {
        close_fd(fd);
        return;
    }
    into.append(buffer.data(), static_cast<std::size_t>(n));
    if (count != nullptr) {
        *count += static_cast<std::uint64_t>(n);
    }
    if (keep > 0 && into.size() > 2 * keep) {
        into.erase(0, into.size() - keep);
    }
}

// Feeds `input` to `in` while draining `out` and `err`, so that no pipe fills
// up; every descriptor is closed on return.
void pump(const Feed& input, int in, int out, int err, const Options& options, Result& result)
{
    Pieces pieces(input);
    if (in >= 0 && pieces.current().empty()) {
        close_fd(in);
    }
    if (in >= 0 && fcntl(in, F_SETFL, O_NONBLOCK) != 0) {
        fail("fcntl");
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeout_ms);
    std::vector<char> buffer(std::size_t{1} << 20U);
    while ((in >= 0 || out >= 0 || err >= 0) && Clock::now() < deadline) {
        std::array<pollfd, 3> fds{{{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), 1000) < 0) {
            fail("poll");
        }
        if (fds[0].revents != 0) {
            const std::string_view data = pieces.current();
            const ssize_t n = write(in, data.data(), data.size());
            if (n > 0) {
                pieces.advance(static_cast<std::size_t>(n));
            }
            // Done, or the program has stopped reading.
            if (pieces.current().empty() || (n < 0 && errno != EAGAIN)) {
                close_fd(in);
            }
        }
        if (fds[1].revents != 0) {
            collect(out, result.out, &result.out_bytes, options.keep, buffer);
        }
        if (fds[2].revents != 0) {
            collect(err, result.err, nullptr, 0, buffer);
        }
    }
    close_fd(in);
    close_fd(out);
    close_fd(err);
}

} // namespace

Result run_on(int in, const Options& options, bool merged)
{
    Result r;
    if (merged) {
        const int file = file_with("");
        const pid_t pid = spawn(Stdio{in, file, file}, options);
        wait_for(pid, r, options.timeout_ms);
        if (lseek(file, 0, SEEK_SET) != 0) {
            fail("lseek");
        }
        r.out = read_all(file);
        close(file);
        return r;
    }
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    const pid_t pid = spawn(Stdio{in, out[1], err[1]}, options);
    close_fd(out[1]);
    close_fd(err[1]);
    const bool read =
        read_until(out[0], r.out, std::numeric_limits<std::size_t>::max(), options.timeout_ms) &&
        read_until(err[0], r.err, std::numeric_limits<std::size_t>::max(), options.timeout_ms);
    wait_for(pid, r, options.timeout_ms);
    close_fd(out[0]);
    close_fd(err[0]);
    if (!read) {
        throw std::runtime_error("the program's output did not end in time");
    }
    return r;
}

bool holds_a_mebibyte(int fd)
{
#ifdef F_SETPIPE_SZ
    return fcntl(fd, F_SETPIPE_SZ, 1 << 20) >= (1 << 20);
#else
    (void)fd;
    return false;
#endif
}

Result run(const std::string& input, const Options& options)
{
    return run(Feed{input, {}, 0, {}}, options);
}

Result run(const Feed& input, const Options& options)
{
    // A program that stops reading early must not kill the tests.
    if (signal(SIGPIPE, SIG_IGN) == SIG_ERR) {
        fail("signal");
    }

    // What the child gets, and the test's own ends of its pipes.
    Stdio stdio;
    Pipe in{-1, -1};
    Pipe out{-1, -1};
    Pipe err = make_pipe();
    stdio.err = err[1];

    switch (options.input) {
    case Input::Pipe:
        in = make_pipe();
        break;
    case Input::File:
        in[0] = file_with(input, options.hole);
        break;
    case Input::Directory:
        in[0] = open_fd("/", O_RDONLY | O_DIRECTORY);
        break;
    case Input::WriteOnly:
        in[0] = write_only_file();
        break;
    case Input::Closed:
        break;
    }
    stdio.in = in[0];

    switch (options.output) {
    case Output::Pipe:
        out = make_pipe();
        break;
    case Output::BrokenPipe:
        out = make_pipe();
        close_fd(out[0]);
        break;
    case Output::Merged:
        out[1] = dup(err[1]);
        break;
    case Output::DevFull:
        out[1] = open_fd("/dev/full", O_WRONLY);
        break;
    case Output::Closed:
        break;
    }
    stdio.out = out[1];

    const pid_t pid = spawn(stdio, options);
    // The child's open file, whose offset it shares.
    int file = -1;
    if (options.rest && options.input == Input::File) {
        std::swap(file, in[0]);
    }
    close_fd(in[0]);
    close_fd(out[1]);
    close_fd(err[1]);

    Result result;
    pump(input, in[1], out[0], err[0], options, result);
    wait_for(pid, result, options.timeout_ms);
    if (file >= 0) {
        result.rest = read_all(file);
        close_fd(file);
    }
    if (options.output == Output::Merged) {
        result.out.swap(result.err);
    }
    return result;
}

} // namespace test
