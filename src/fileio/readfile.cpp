#include "fileio/readfile.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileio/fileerror.h"

namespace plectora {

// Without waiting for a pipe's writer, which may never come: a pipe with none reads as empty.
InputFile::InputFile(const std::string& path, std::optional<std::chrono::milliseconds> patience)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
      patience_(patience) {
    if (fd_ < 0) throw FileError(errno, path_);
}

InputFile::~InputFile() {
    ::close(fd_);
}

std::size_t InputFile::read(void* data, std::size_t size) {
    using clock = std::chrono::steady_clock;
    const auto deadline = patience_ ? clock::now() + *patience_ : clock::time_point::max();
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd_, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // A writer is there but has not written yet: its data or its end will come.
            int wait = -1;
            if (patience_) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now());
                if (left.count() <= 0) throw FileError(ETIMEDOUT, path_);
                wait = static_cast<int>(left.count());
            }
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, wait) >= 0 || errno == EINTR) continue;
        }
        if (n < 0) throw FileError(errno, path_);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

namespace {

std::vector<std::uint8_t> readstart(InputFile& file, std::size_t maxbytes) {
    std::vector<std::uint8_t> bytes(maxbytes);
    bytes.resize(file.read(bytes.data(), bytes.size()));
    return bytes;
}

} // namespace

std::vector<std::uint8_t> readfile(const std::string& path, std::size_t maxbytes) {
    InputFile file(path);
    return readstart(file, maxbytes);
}

bool InputFile::regular() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::uint8_t> readregularfile(const std::string& path, std::size_t maxbytes,
                                          std::chrono::milliseconds patience) {
    // Looked at before it is opened, so that no device is opened, and after, so that no
    // pipe put there meanwhile is read.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw FileError(errno, path);
    if (!S_ISREG(st.st_mode)) throw FileError(EACCES, path);
    InputFile file(path, patience);
    if (!file.regular()) throw FileError(EACCES, path);
    return readstart(file, maxbytes);
}

bool isexistingfile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void checkfilename(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENAMETOOLONG) throw FileError(errno, path);
}

} // namespace plectora
