#pragma once
// Reading input files, opened for reading only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plectora {

// Up to maxbytes from the start of the file at path; throws FileError when it cannot be
// opened or read (a folder gives "File access denied").
std::vector<std::uint8_t> readfile(const std::string& path, std::size_t maxbytes);

// True when path names an existing file that is not a folder.
bool isexistingfile(const std::string& path);

} // namespace plectora
