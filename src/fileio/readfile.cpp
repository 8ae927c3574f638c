/*
 * Opens a path as a regular file or throws, and reads from it until the request is filled or the
 * file ends. Each InputFile gets its descriptor from openregular, which returns no failed one, so
 * the destructor closes it without a test.
 */
#include "fileio/readfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileio/fileerror.h"

namespace plectora {

namespace {

// The descriptor of the regular file at path, opened without waiting for anything.
int openregular(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw FileError(errno, path);
    if (!S_ISREG(st.st_mode)) throw FileError(notafileerror(st.st_mode), path);
    // Should a pipe with no writer have taken the file's place since stat, O_NONBLOCK keeps open
    // from waiting for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw FileError(errno, path);
    // The error number is kept here because close may change errno.
    const int error = ::fstat(fd, &st) != 0 ? errno
                      : S_ISREG(st.st_mode) ? 0
                                            : notafileerror(st.st_mode);
    if (error != 0) {
        ::close(fd);
        throw FileError(error, path);
    }
    return fd;
}

} // namespace

InputFile::InputFile(const std::string& path) : path_(path), fd_(openregular(path)) {}

InputFile::~InputFile() {
    ::close(fd_);
}

std::size_t InputFile::read(void* data, std::size_t size) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t done = 0;
    // One read may bring less than asked, so it is repeated: 10 bytes asked of a 6-byte file give
    // 6, then 0, and 6 is returned.
    while (done < size) {
        const ssize_t n = ::read(fd_, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(errno, path_);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::vector<std::uint8_t> readfile(const std::string& path, std::size_t maxbytes) {
    InputFile file(path);
    std::vector<std::uint8_t> bytes(maxbytes);
    bytes.resize(file.read(bytes.data(), bytes.size()));
    return bytes;
}

bool isexistingfile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void checkfilename(const std::string& path) {
    struct stat st {};
    // Any other error, such as a missing file, passes without a throw.
    if (::stat(path.c_str(), &st) != 0 && errno == ENAMETOOLONG) throw FileError(errno, path);
}

} // namespace plectora
