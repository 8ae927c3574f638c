/*
 * Answers -v or --version with the program's version, looking at the first parameter alone.
 */
#include "app/version.h"

namespace plectora {

std::optional<std::string> versionrequest(const std::vector<std::string>& args) {
    if (args.empty() || (args.front() != "--version" && args.front() != "-v")) return std::nullopt;
    return std::string("plectora ") + PLECTORA_VERSION + "\n";
}

} // namespace plectora
