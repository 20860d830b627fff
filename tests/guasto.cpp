// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The maggiorenni authors
//
// A fault-injection library of the tests, loaded into the program with
// LD_PRELOAD. It stands in front of read(2) on descriptor 0 and write(2) on
// descriptor 1 and does what the environment asks:
//
//   GUASTO_LETTURA=ERRNO:N    reads fail with ERRNO once N bytes have been read
//   GUASTO_SCRITTURA=ERRNO:N  writes fail with ERRNO once N bytes are written
//
// EAGAIN is given once, as by a non-blocking descriptor that is not ready
// yet; the calls after it go through. ERRNO 0 makes each call from then on
// move nothing and return 0.
//
//   GUASTO_PEZZI=K            no call moves more than K bytes
//   GUASTO_PEZZI_RILETTURA=K  no pread(2) of descriptor 0 reads more than K bytes
//   GUASTO_EINTR=1            the first read and the first write fail with EINTR
//   GUASTO_ATTESA=ERRNO       poll(2) fails with ERRNO (EINTR only the first time)
//   GUASTO_PRONTO=1           the first poll(2) that does not wait says that
//                             descriptor 0 is ready, whether it is or not, as
//                             where another reader takes the data between the
//                             poll and the read
//   GUASTO_CONTA=PATH         at exit, writes "reads R\nwrites W\nmessages M\n"
//                             to PATH: the calls on descriptors 0, 1 and 2;
//                             then "order " and a digit for each write to 1
//                             or 2, in the order they were made
//   GUASTO_CHIUSURA=ERRNO     close(2) of descriptor 1 closes it, then fails
//                             with ERRNO, as for a write that failed late
//   GUASTO_RILETTURA=ERRNO    pread(2) of descriptor 0 fails with ERRNO
//                             (EINTR only the first time); ERRNO 0: it finds
//                             the end of the file, as where the file shrank
//   GUASTO_POSIZIONE=ERRNO    lseek(2) of descriptor 0 to a place of its own
//                             (SEEK_SET) fails with ERRNO; asking where it
//                             stands still works. ERRNO 0: it goes nowhere,
//                             and returns 0 without a word
//   GUASTO_INIZIO=ERRNO       lseek(2) of descriptor 0 that asks where it
//                             stands (SEEK_CUR) fails with ERRNO
//
// A read after a failed write is reported on standard error, where the tests
// compare every byte, so that such a read cannot pass unseen.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Fails with `error` once `after` bytes have gone through; never when -1.
struct Guasto {
    int error = 0;
    long long after = -1;
    bool given = false; // the one EAGAIN
};

Guasto guasto_from(const char* name)
{
    Guasto g;
    const char* value = std::getenv(name);
    if (value != nullptr) {
        const std::string text = value;
        const std::size_t colon = text.find(':');
        g.error = std::stoi(text.substr(0, colon));
        g.after = colon == std::string::npos ? 0 : std::stoll(text.substr(colon + 1));
    }
    return g;
}

// The number that the environment's `name` holds, or 0 where it holds none.
long number_from(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::stol(value) : 0;
}

struct Plan {
    Guasto read = guasto_from("GUASTO_LETTURA");
    Guasto write = guasto_from("GUASTO_SCRITTURA");
    std::size_t pieces = static_cast<std::size_t>(number_from("GUASTO_PEZZI"));
    bool eintr = std::getenv("GUASTO_EINTR") != nullptr;
    int poll_error = static_cast<int>(number_from("GUASTO_ATTESA"));
    bool ready_once = std::getenv("GUASTO_PRONTO") != nullptr;
    const char* count = std::getenv("GUASTO_CONTA");
    int close_error = static_cast<int>(number_from("GUASTO_CHIUSURA"));
    bool seek_fails = std::getenv("GUASTO_POSIZIONE") != nullptr;
    int seek_error = static_cast<int>(number_from("GUASTO_POSIZIONE"));
    int tell_error = static_cast<int>(number_from("GUASTO_INIZIO"));
    std::size_t pread_pieces = static_cast<std::size_t>(number_from("GUASTO_PEZZI_RILETTURA"));
    bool pread_fails = std::getenv("GUASTO_RILETTURA") != nullptr;
    int pread_error = static_cast<int>(number_from("GUASTO_RILETTURA"));
};

// Writes all of `text` to `fd` past the fault library, or says it could not.
bool tell(int fd, const std::string& text);

// Whether a call with the fault `error` fails now, setting errno: always,
// but EINTR only the first time, which `interrupted` remembers.
bool fails_now(int error, bool& interrupted)
{
    if (error == 0 || (error == EINTR && interrupted)) {
        return false;
    }
    interrupted = true;
    errno = error;
    return true;
}

struct Done {
    long long bytes = 0;
    long calls = 0;
    bool interrupted = false;
};

struct State {
    Plan plan;
    Done read;
    Done write;
    long messages = 0;
    std::string order; // of the writes to 1 and 2
    bool write_failed = false;
    bool poll_interrupted = false;
    bool pread_interrupted = false;

    State(const State&) = delete;
    State(State&&) = delete;
    State& operator=(const State&) = delete;
    State& operator=(State&&) = delete;
    State() = default;
    // Runs at exit, where nothing may throw: a count that cannot be
    // written, for want of memory or otherwise, ends the program.
    ~State()
    {
        if (plan.count == nullptr) {
            return;
        }
        try {
            const std::string text = "reads " + std::to_string(read.calls) + "\nwrites " +
                                     std::to_string(write.calls) + "\nmessages " +
                                     std::to_string(messages) + "\norder " + order + "\n";
            const int fd = open(plan.count, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0 || !tell(fd, text) || close(fd) != 0) {
                std::abort();
            }
        } catch (...) {
            std::abort();
        }
    }
};

State& state()
{
    static State s;
    return s;
}

template <typename F> F next(const char* name)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym gives a void*
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using ReadFn = ssize_t (*)(int, void*, std::size_t);
using WriteFn = ssize_t (*)(int, const void*, std::size_t);

// How many of `size` bytes a call may move, or -1 with errno set when it
// must fail.
long long allowed(Guasto& guasto, Done& done, std::size_t size)
{
    const Plan& plan = state().plan;
    ++done.calls;
    if (plan.eintr && !done.interrupted) {
        done.interrupted = true;
        errno = EINTR;
        return -1;
    }
    auto n = static_cast<long long>(size);
    if (plan.pieces > 0) {
        n = std::min(n, static_cast<long long>(plan.pieces));
    }
    if (guasto.after < 0) {
        return n;
    }
    if (done.bytes < guasto.after) {
        return std::min(n, guasto.after - done.bytes);
    }
    if (size == 0 || (guasto.error == EAGAIN && guasto.given)) {
        return n;
    }
    if (guasto.error == 0) {
        return 0;
    }
    guasto.given = true;
    errno = guasto.error;
    return -1;
}

bool tell(int fd, const std::string& text)
{
    static const auto real = next<WriteFn>("write");
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = real(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// pread(2) on `fd`, by the C library's `name` for it, or its fault.
template <typename Offset>
ssize_t read_at(const char* name, int fd, void* buffer, std::size_t size, Offset offset)
{
    using PreadFn = ssize_t (*)(int, void*, std::size_t, Offset);
    const auto real = next<PreadFn>(name);
    State& s = state();
    const Plan& plan = s.plan;
    if (fd != 0) {
        return real(fd, buffer, size, offset);
    }
    if (plan.pread_fails && plan.pread_error == 0) {
        return 0;
    }
    if (fails_now(plan.pread_error, s.pread_interrupted)) {
        return -1;
    }
    return real(fd, buffer, plan.pread_pieces > 0 ? std::min(size, plan.pread_pieces) : size,
                offset);
}

// lseek(2) on `fd`, by the C library's `name` for it, or its fault. The C
// library declares it noexcept: a plan that cannot be read ends the
// program.
template <typename Offset> Offset seek(const char* name, int fd, Offset offset, int whence) noexcept
{
    try {
        using SeekFn = Offset (*)(int, Offset, int);
        const auto real = next<SeekFn>(name);
        const Plan& plan = state().plan;
        if (fd == 0 && whence == SEEK_SET && plan.seek_fails) {
            if (plan.seek_error == 0) {
                return 0;
            }
            errno = plan.seek_error;
            return -1;
        }
        if (fd == 0 && whence == SEEK_CUR && plan.tell_error != 0) {
            errno = plan.tell_error;
            return -1;
        }
        return real(fd, offset, whence);
    } catch (...) {
        std::abort();
    }
}

} // namespace

extern "C" {

// The parameters are named as they are used here, not as <unistd.h> has them.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
ssize_t read(int fd, void* buffer, std::size_t size)
{
    static const auto real = next<ReadFn>("read");
    State& s = state();
    if (fd != 0) {
        return real(fd, buffer, size);
    }
    if (s.write_failed && !tell(2, "guasto: a read after a failed write\n")) {
        std::abort();
    }
    const long long n = allowed(s.plan.read, s.read, size);
    if (n < 0) {
        return -1;
    }
    const ssize_t got = real(fd, buffer, static_cast<std::size_t>(n));
    s.read.bytes += got > 0 ? got : 0;
    return got;
}

// What read() becomes in a program built with _FORTIFY_SOURCE: the C
// library's own name.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
ssize_t __read_chk(int fd, void* buffer, std::size_t size, std::size_t /*buffer_size*/)
{
    return read(fd, buffer, size);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
ssize_t write(int fd, const void* buffer, std::size_t size)
{
    static const auto real = next<WriteFn>("write");
    State& s = state();
    if (fd != 1) {
        s.messages += fd == 2 ? 1 : 0;
        s.order += fd == 2 ? "2" : "";
        return real(fd, buffer, size);
    }
    s.order += "1";
    const long long n = allowed(s.plan.write, s.write, size);
    if (n < 0) {
        s.write_failed = errno != EINTR && errno != EAGAIN;
        return -1;
    }
    const ssize_t put = real(fd, buffer, static_cast<std::size_t>(n));
    s.write.bytes += put > 0 ? put : 0;
    return put;
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int poll(pollfd* fds, nfds_t count, int timeout)
{
    using PollFn = int (*)(pollfd*, nfds_t, int);
    static const auto real = next<PollFn>("poll");
    State& s = state();
    if (fails_now(s.plan.poll_error, s.poll_interrupted)) {
        return -1;
    }
    if (s.plan.ready_once && timeout == 0 && count == 1 && fds[0].fd == 0) {
        s.plan.ready_once = false;
        fds[0].revents = POLLIN;
        return 1;
    }
    return real(fds, count, timeout);
}

// What poll() becomes in a program built with _FORTIFY_SOURCE, where the
// compiler cannot prove the count within the array.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
int __poll_chk(pollfd* fds, nfds_t count, int timeout, std::size_t /*fds_size*/)
{
    return poll(fds, count, timeout);
}

// Both names of each: a program built with 64-bit offsets calls the second
// (glibc); and the C library's name for a fortified pread.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset)
{
    return read_at<off_t>("pread", fd, buffer, size, offset);
}

#ifdef __GLIBC__
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
ssize_t pread64(int fd, void* buffer, std::size_t size, off64_t offset)
{
    return read_at<off64_t>("pread64", fd, buffer, size, offset);
}

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
ssize_t __pread64_chk(int fd, void* buffer, std::size_t size, off64_t offset,
                      std::size_t /*buffer_size*/)
{
    return pread64(fd, buffer, size, offset);
}
#endif

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
off_t lseek(int fd, off_t offset, int whence)
{
    return seek<off_t>("lseek", fd, offset, whence);
}

#ifdef __GLIBC__
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
off64_t lseek64(int fd, off64_t offset, int whence)
{
    return seek<off64_t>("lseek64", fd, offset, whence);
}
#endif

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int close(int fd)
{
    using CloseFn = int (*)(int);
    static const auto real = next<CloseFn>("close");
    const int closed = real(fd);
    const int error = state().plan.close_error;
    if (fd == 1 && closed == 0 && error != 0) {
        errno = error;
        return -1;
    }
    return closed;
}
}
