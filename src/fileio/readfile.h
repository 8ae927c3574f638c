#pragma once
// Reading input files, opened for reading only.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plectora {

// An existing file opened for reading only; closed when it goes out of scope.
class InputFile {
public:
    // Throws FileError when the file cannot be opened. Never waits: a pipe that has no
    // writer opens, and reads as empty.
    // With patience, a read that waits longer than that for a pipe's writer throws FileError.
    explicit InputFile(const std::string& path,
                       std::optional<std::chrono::milliseconds> patience = std::nullopt);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to size bytes; fewer only at the end of the file. A pipe ends when its writer
    // closes it; a writer that is there is waited for. Throws FileError (a folder gives "File
    // access denied").
    std::size_t read(void* data, std::size_t size);

    // True when the file opened is a regular file (not a pipe, device or folder).
    bool regular() const;

private:
    std::string path_;
    int fd_;
    std::optional<std::chrono::milliseconds> patience_;
};

// Up to maxbytes from the start of the file at path; throws FileError when it cannot be
// opened or read.
std::vector<std::uint8_t> readfile(const std::string& path, std::size_t maxbytes);

// Up to maxbytes from the start of the regular file at path: never a pipe or a device (those
// give "File access denied"), and never longer than patience. Throws FileError.
std::vector<std::uint8_t> readregularfile(const std::string& path, std::size_t maxbytes,
                                          std::chrono::milliseconds patience);

// True when path names an existing regular file (not a folder, pipe or device).
bool isexistingfile(const std::string& path);

// Throws FileError ("Invalid filename") for a path longer than the system allows, at which no
// file can be looked at, read or written.
void checkfilename(const std::string& path);

} // namespace plectora
