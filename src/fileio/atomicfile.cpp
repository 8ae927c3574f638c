#include "fileio/atomicfile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "fileio/fileerror.h"
#include "fileio/pathparts.h"

namespace plectora {

namespace {

// As many links as the kernel itself follows before it reports a loop.
constexpr int maxlinks = 40;

std::string followlinks(const std::string& path) {
    namespace fs = std::filesystem;
    // Only a regular file is replaced, so a link to anything else is opened as it is named:
    // /dev/stdout's chain ends in a pipe that /proc names but that no path reaches.
    std::error_code error;
    const fs::file_status reached = fs::status(path, error);
    if (!error && fs::exists(reached) && !fs::is_regular_file(reached)) return path;
    fs::path current = path;
    for (int i = 0; i < maxlinks; ++i) {
        if (!fs::is_symlink(fs::symlink_status(current, error))) return current.string();
        const fs::path link = fs::read_symlink(current, error);
        if (error) return current.string(); // opening it reports the cause
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    throw FileError(ELOOP, path);
}

// Read from /proc rather than by setting it twice, which would race with other threads.
mode_t currentumask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoi(line.substr(6), nullptr, 8));
    return 022;
}

// A new file beside target, with the mode the finished file should have; -1 when the folder
// takes none.
int maketemporary(const std::string& target, const struct stat* old, std::string& name) {
    name = folderof(target) + "/.plectora-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return -1;
    if (old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
        // Only root may give a file away; anyone else keeps the new file as their own.
        [[maybe_unused]] const int owned = ::fchown(fd, old->st_uid, old->st_gid);
    }
    const mode_t mode = old ? (old->st_mode & 07777) : (0666 & ~currentumask());
    if (::fchmod(fd, mode) != 0) {
        const FileError error(errno, target);
        ::close(fd);
        ::unlink(name.c_str());
        throw error;
    }
    return fd;
}

int openinplace(const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw FileError(errno, target);
    return fd;
}

} // namespace

AtomicFile::AtomicFile(const std::string& path) : target_(followlinks(path)) {
    // Names no file: without this the temporary file would go to the working folder.
    if (target_.empty()) throw FileError(ENOENT, target_);
    struct stat old {};
    const bool exists = ::lstat(target_.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        fd_ = openinplace(target_);
        return;
    }
    if (exists) {
        // Renaming over a file needs no right to write it: ask for that right first.
        const int probe = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0) throw FileError(errno, target_);
        ::close(probe);
    }
    std::string temporary;
    fd_ = maketemporary(target_, exists ? &old : nullptr, temporary);
    if (fd_ < 0)
        fd_ = openinplace(target_);
    else
        temporary_ = temporary;
}

AtomicFile::~AtomicFile() {
    abandon();
}

void AtomicFile::write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(FileError(errno, target_));
        if (n == 0) fail(FileError::shortwrite());
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

void AtomicFile::commit() {
    if (::close(std::exchange(fd_, -1)) != 0) fail(FileError(errno, target_));
    if (!temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(FileError(errno, target_));
    temporary_.clear();
}

void AtomicFile::fail(const FileError& error) {
    abandon();
    throw error;
}

void AtomicFile::abandon() noexcept {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace plectora
