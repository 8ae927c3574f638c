#pragma once
// A failed file operation, carrying the message the user sees in the error box.
#include <stdexcept>
#include <string>

namespace plectora {

// The user's words for an operating-system error number ("File not found", "Disk full",
// "I/O error 5", ...), without the full stop that the error box adds.
std::string fileerrormessage(int oserror);

class FileError : public std::runtime_error {
public:
    explicit FileError(int oserror) : std::runtime_error(fileerrormessage(oserror)), oserror_(oserror) {}
    // A short read: the file ends before a whole record was read.
    static FileError readbeyondend();
    int oserror() const { return oserror_; }

private:
    FileError(int oserror, const std::string& message) : std::runtime_error(message), oserror_(oserror) {}
    int oserror_;
};

} // namespace plectora
