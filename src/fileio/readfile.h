#pragma once
// Reading input files: regular files only, opened for reading only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plectora {

// An existing regular file opened for reading only; closed when it goes out of scope.
class InputFile {
public:
    // Throws FileError when the file cannot be opened, and "File access denied" for anything
    // but a regular file (a pipe, a device, a folder), which is never waited on: the file is
    // looked at by its name first, so that no device is opened, and then what was opened, so
    // that a pipe put in its place meanwhile is not read.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to size bytes; fewer only at the end of the file. Throws FileError.
    std::size_t read(void* data, std::size_t size);

private:
    std::string path_;
    int fd_;
};

// Up to maxbytes from the start of the regular file at path; throws FileError when it cannot
// be opened or read, or is no regular file.
std::vector<std::uint8_t> readfile(const std::string& path, std::size_t maxbytes);

// True when path names an existing regular file (not a folder, pipe or device).
bool isexistingfile(const std::string& path);

// Throws FileError ("Invalid filename") for a path longer than the system allows, at which no
// file can be looked at, read or written.
void checkfilename(const std::string& path);

} // namespace plectora
