#pragma once
// Splitting a path without touching the file system.
#include <string>

namespace plectora {

// The folder that path names its file in: "." for a bare name, "/" for a file at the root.
std::string folderof(const std::string& path);

} // namespace plectora
