#pragma once
// The parameter that is not the host's: -v or --version.
#include <optional>
#include <string>
#include <vector>

namespace plectora {

// What to print when the first parameter is -v or --version; nothing for any other command line,
// which follows the host's rules.
std::optional<std::string> versionrequest(const std::vector<std::string>& args);

} // namespace plectora
