#pragma once
// A failed file operation, carrying the message the user sees in the error box.
#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace plectora {

// The user's words for an operating-system error number ("File not found", "Disk full",
// "I/O error 5", ...), without the full stop that the error box adds. The path tells a missing
// file (its folder exists: "File not found") from a missing folder ("Invalid filename").
std::string fileerrormessage(int oserror, const std::string& path);

// The error number of a file that is there but not one to read or write: EISDIR for a folder,
// ENODEV for a pipe, a device or a socket.
int notafileerror(mode_t mode);

class FileError : public std::runtime_error {
public:
    // The failure of an operation on path, from the error number it set.
    FileError(int oserror, const std::string& path)
        : std::runtime_error(fileerrormessage(oserror, path)), oserror_(oserror) {}
    // A short read: the file ends before a whole record was read.
    static FileError readbeyondend();
    // A short write: fewer bytes were written than requested.
    static FileError shortwrite();
    // The error number, 0 for a short read or write. Only the tests read it back.
    int oserror() const { return oserror_; }

private:
    explicit FileError(const std::string& message) : std::runtime_error(message), oserror_(0) {}
    int oserror_;
};

} // namespace plectora
