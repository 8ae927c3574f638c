/*
 * Cuts a path at its last slash: "a/b" and "a/" both give "a".
 */
#include "fileio/pathparts.h"

namespace plectora {

std::string folderof(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace plectora
