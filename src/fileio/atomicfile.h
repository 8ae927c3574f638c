#pragma once
// Writes a file so that a failure never leaves the previous content damaged.
#include "fileio/fileerror.h"
#include <cstddef>
#include <string>

namespace plectora {

// The data goes to a temporary file in the target's folder, which replaces the target by
// rename only once it is complete and closed. Falls back to writing in place where the
// target is a device, pipe or other special file, or where no temporary file can be made
// but the target itself is writable. A symbolic link is followed and its target replaced.
// An existing file that may not be written is never replaced. The new file keeps the old
// file's mode, or gets 0666 less the umask.
// Every failure throws FileError and removes the temporary file; so does the destructor of
// an uncommitted file.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(const void* data, std::size_t size);
    // Closes and moves the finished file into place.
    void commit();
    // The descriptor being written, for libraries that write through one themselves.
    int descriptor() const { return fd_; }

private:
    [[noreturn]] void fail(const FileError& error);
    void abandon() noexcept;
    std::string target_;
    std::string temporary_; // empty when writing in place
    int fd_ = -1;
};

} // namespace plectora
