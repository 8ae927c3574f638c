#pragma once
// Writes a file so that a failure never leaves the previous content damaged.
#include <cstddef>
#include <string>

namespace plectora {

// The data goes to a temporary file in the target's folder, which replaces the target by
// rename only once it is complete and closed. Falls back to writing in place where the
// target is a device, pipe or other special file, or where no temporary file can be made
// but the target itself is writable. A symbolic link is followed and its target replaced.
// Every failure throws FileError; the destructor removes an uncommitted temporary file.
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
    void abandon() noexcept;
    std::string target_;
    std::string temporary_; // empty when writing in place
    int fd_ = -1;
    bool committed_ = false;
};

} // namespace plectora
