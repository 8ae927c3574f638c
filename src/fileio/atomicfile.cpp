#include "fileio/atomicfile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

#include "fileio/fileerror.h"
#include "fileio/linkwalk.h"
#include "fileio/pathparts.h"

namespace plectora {

namespace {

// Only a regular file is replaced, so a path that reaches anything else is opened as it is
// named: /dev/stdout's chain ends in a pipe that /proc names but that no path reaches.
std::string writtenpath(const std::string& path) {
    const std::string target = followlinks(path);
    struct stat reached {};
    if (::stat(path.c_str(), &reached) == 0 && !S_ISREG(reached.st_mode)) return path;
    return target;
}

// What may be written besides a regular file or a new name: a pipe, which takes a stream. A
// device would take the bytes and keep nothing, or do something else with them.
bool writable(const struct stat& st) {
    return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode);
}

// Room for size bytes from the start of fd, without changing its length or content; 0 or
// the error number.
int reserve(int fd, off_t size) {
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return 0;
    if (errno != EOPNOTSUPP) return errno;
    // The portable way may lengthen the file: put its end back should the disk be full.
    struct stat before {};
    if (::fstat(fd, &before) != 0) return errno;
    const int error = ::posix_fallocate(fd, 0, size);
    if (error != 0 && ::ftruncate(fd, before.st_size) != 0) return errno;
    return error;
}

// Copies size bytes from the start of from to the start of to; 0 or the error number.
int copybytes(int from, int to, off_t size) {
    constexpr std::size_t blockbytes = 64 * 1024;
    std::uint8_t block[blockbytes];
    for (off_t done = 0; done < size;) {
        const ssize_t got = ::pread(from, block, blockbytes, done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got < 0 ? errno : EIO;
        for (ssize_t put = 0; put < got;) {
            const ssize_t n =
                ::pwrite(to, block + put, static_cast<std::size_t>(got - put), done + put);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? errno : ENOSPC;
            put += n;
        }
        done += got;
    }
    return 0;
}

// The folder may take no new file from us (the only case in which writing in place helps).
bool deniesnewfile(int error) {
    return error == EACCES || error == EPERM;
}

} // namespace

AtomicFile::AtomicFile(const std::string& path) : target_(writtenpath(path)) {
    // Names no file: without this the temporary file would go to the working folder.
    if (target_.empty()) throw FileError(ENOENT, target_);
    // Looked at before it is opened, so that no device is opened, and after, so that no
    // device put there meanwhile is written.
    struct stat named {};
    if (::stat(target_.c_str(), &named) == 0 && !writable(named))
        throw FileError(notafileerror(named.st_mode), target_);
    // Without waiting: a pipe may never get a reader. Renaming over a file needs no right to
    // write it, so this also asks for that right first.
    const int existing = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (existing < 0 && errno != ENOENT) throw FileError(errno, target_);
    if (existing < 0) {
        startnew();
        return;
    }
    struct stat old {};
    if (::fstat(existing, &old) != 0) {
        const FileError error(errno, target_);
        ::close(existing);
        throw error;
    }
    if (!writable(old)) {
        ::close(existing);
        throw FileError(notafileerror(old.st_mode), target_);
    }
    if (S_ISFIFO(old.st_mode)) {
        way_ = Way::direct;
        fd_ = existing;
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        return;
    }
    if (startreplacing(old)) {
        ::close(existing);
        return;
    }
    startinplace(existing);
}

void AtomicFile::startnew() {
    if (temporary_.create(folderof(target_), 0666) < 0) throw FileError(errno, target_);
    fd_ = temporary_.descriptor();
}

bool AtomicFile::startreplacing(const struct stat& old) {
    if (temporary_.create(folderof(target_), 0600) < 0) {
        if (deniesnewfile(errno)) return false;
        throw FileError(errno, target_);
    }
    const int fd = temporary_.descriptor();
    struct stat made {};
    if (::fstat(fd, &made) != 0) fail(errno);
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only the old file itself keeps them, and with them the access they give others.
        temporary_.discard();
        return false;
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
    fd_ = fd;
    return true;
}

void AtomicFile::startinplace(int target) {
    way_ = Way::inplace;
    targetfd_ = target;
    fd_ = ::memfd_create("plectora", MFD_CLOEXEC);
    if (fd_ < 0) fail(errno);
}

AtomicFile::~AtomicFile() {
    abandon();
}

void AtomicFile::write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) fail(FileError::shortwrite());
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

void AtomicFile::commit() {
    switch (way_) {
    case Way::direct:
        if (::close(std::exchange(fd_, -1)) != 0) fail(errno);
        break;
    case Way::inplace:
        overwritetarget(fd_);
        break;
    case Way::replace:
        commitreplacement();
        break;
    }
    abandon();
}

void AtomicFile::commitreplacement() {
    if (::fsync(fd_) != 0) fail(errno);
    // Some file systems report a failed write only when a descriptor is closed: a duplicate
    // is closed to hear of it while the old file is still in place.
    const int probe = ::dup(fd_);
    if (probe < 0 || ::close(probe) != 0) fail(errno);
    const int error = temporary_.moveto(target_);
    if (error == 0) {
        fd_ = -1;
        syncfolder();
        return;
    }
    // A shared folder may refuse a rename over another's file that we may write.
    if (!deniesnewfile(error)) fail(error);
    targetfd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (targetfd_ < 0) fail(error);
    overwritetarget(fd_);
}

void AtomicFile::overwritetarget(int from) {
    struct stat data {};
    if (::fstat(from, &data) != 0) fail(errno);
    const off_t size = data.st_size;
    if (const int error = reserve(targetfd_, size)) fail(error);
    if (const int error = copybytes(from, targetfd_, size)) fail(error);
    if (::ftruncate(targetfd_, size) != 0 || ::fsync(targetfd_) != 0) fail(errno);
    if (::close(std::exchange(targetfd_, -1)) != 0) fail(errno);
}

void AtomicFile::syncfolder() {
    const int folder = ::open(folderof(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return; // a folder we may not read: the file is in place all the same
    const int synced = ::fsync(folder);
    const int error = errno;
    ::close(folder);
    // EINVAL: a file system that has no way to sync a folder.
    if (synced != 0 && error != EINVAL) fail(error);
}

void AtomicFile::fail(const FileError& error) {
    abandon();
    throw error;
}

void AtomicFile::fail(int oserror) {
    fail(FileError(oserror, target_));
}

void AtomicFile::abandon() noexcept {
    if (way_ == Way::replace)
        fd_ = -1; // the temporary file's own
    else if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    if (targetfd_ >= 0) ::close(std::exchange(targetfd_, -1));
    temporary_.discard();
}

} // namespace plectora
