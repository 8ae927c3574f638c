#pragma once
// Where plectora-render's bytes go: a file, or standard output for "-".
#include <cstdint>
#include <string>
#include <vector>

namespace plectora {

// The name that messages give standard output.
inline constexpr const char* standardoutputname = "standard output";

// Throws when path is standard output and that is a terminal, which would only show the
// bytes garbled: nothing is rendered for it.
void checkoutput(const std::string& path);

// A file is replaced atomically (AtomicFile); standard output is written as it is, so a
// pipe or a terminal receives the whole file. Throws FileError.
void writeoutput(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace plectora
