#pragma once
// Whether two names reach one file.
#include <string>

namespace plectora {

// True when a and b name the same file: the same device and inode (through links, hard links
// and relative names), or for a file not there yet, the same place.
bool samefile(const std::string& a, const std::string& b);

} // namespace plectora
