#include "fileio/temporaryfile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/random.h>
#include <unistd.h>
#include <utility>

namespace plectora {

namespace {

// The names of the temporary files that exist, for the signal handler to remove. This is
// the library's one process-wide state: a handler can find what it must remove only
// through a global. A name is recorded before its file is made and dropped only once the
// file has gone, so that a handler run by any thread at any moment finds every file. At worst
// it removes a name that is not there (yet, or any more), or, were a random name to clash with
// another writer's temporary file in the moment it is tried, that one, whose move then fails.
struct PendingName {
    enum : int { free, claimed, ready };
    std::atomic<int> state{free};
    char path[PATH_MAX] = {};
};
PendingName pendingnames[8];

constexpr int cleanupsignals[] = {SIGTERM, SIGINT};

void removependingnames(int signal) {
    for (PendingName& p : pendingnames)
        if (p.state.load() == PendingName::ready) ::unlink(p.path);
    // The handler is installed only over the default action, which now ends the process.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
}

void installcleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : cleanupsignals) {
            struct sigaction old {};
            ::sigaction(signal, nullptr, &old);
            // A program that handles or ignores the signal itself keeps its own way.
            if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
            struct sigaction cleanup {};
            cleanup.sa_handler = removependingnames;
            sigemptyset(&cleanup.sa_mask);
            ::sigaction(signal, &cleanup, nullptr);
        }
    });
}

void remember(const std::string& name) {
    if (name.size() >= PATH_MAX) return;
    installcleanup();
    for (PendingName& p : pendingnames) {
        int expected = PendingName::free;
        if (!p.state.compare_exchange_strong(expected, PendingName::claimed)) continue;
        std::memcpy(p.path, name.c_str(), name.size() + 1);
        p.state.store(PendingName::ready);
        return;
    }
}

void forget(const std::string& name) {
    for (PendingName& p : pendingnames)
        if (p.state.load() == PendingName::ready && name == p.path) {
            p.state.store(PendingName::free);
            return;
        }
}

std::string randomname(const std::string& folder) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char noise[6] = {};
    if (::getrandom(noise, sizeof noise, 0) != sizeof noise) {
        // Any name will do: one that is taken is simply tried again.
        auto clock = std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid();
        for (unsigned char& n : noise)
            n = static_cast<unsigned char>(clock >>= 5);
    }
    std::string name = folder + "/.plectora-";
    for (const unsigned char n : noise)
        name += letters[n % (sizeof letters - 1)];
    return name;
}

constexpr int attempts = 100;

bool unnamedunsupported(int error) {
    // EISDIR: a kernel that does not know the flag sees only O_DIRECTORY.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

std::string procpath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

TemporaryFile::~TemporaryFile() {
    discard();
}

int TemporaryFile::create(const std::string& folder, mode_t mode, Naming naming) {
    discard();
    folder_ = folder;
    if (naming == Naming::unnamedwherepossible) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        // The name is given through /proc; without it the file could never be named.
        if (fd_ >= 0 && ::access(procpath(fd_).c_str(), F_OK) == 0) return fd_;
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
        else if (!unnamedunsupported(errno))
            return -1;
    }
    return createnamed(mode);
}

int TemporaryFile::createnamed(mode_t mode) {
    for (int i = 0; i < attempts; ++i) {
        std::string name = randomname(folder_);
        remember(name);
        fd_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            name_ = std::move(name);
            return fd_;
        }
        const int error = errno;
        forget(name);
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

int TemporaryFile::givename() {
    const std::string source = procpath(fd_);
    for (int i = 0; i < attempts; ++i) {
        std::string name = randomname(folder_);
        remember(name);
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            name_ = std::move(name);
            return 0;
        }
        const int error = errno;
        forget(name);
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

int TemporaryFile::moveto(const std::string& target) {
    if (name_.empty())
        if (const int error = givename()) return error;
    if (::rename(name_.c_str(), target.c_str()) != 0) return errno;
    forget(name_);
    name_.clear();
    ::close(std::exchange(fd_, -1));
    return 0;
}

void TemporaryFile::discard() noexcept {
    if (!name_.empty()) {
        ::unlink(name_.c_str());
        forget(name_);
        name_.clear();
    }
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

} // namespace plectora
