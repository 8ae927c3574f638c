#pragma once
// The command lines that are not the host's, each named by an exact first parameter as
// --version is: -h or --help, and --edit. None is an integer, so none is a command line the
// host's rules accept; every other command line follows them.
#include <optional>
#include <string>
#include <vector>

namespace plectora {

// The usage of both modes, printed by --help.
extern const char* const programusage;

// The line a terminal gets, beside the host's box, when the parameters are not the host's.
extern const char* const terminalhint;

bool helprequest(const std::vector<std::string>& args);

// --edit [PATTERN_FILE]: the file (empty without one), or an error for more parameters.
struct EditRequest {
    std::string path;
    std::optional<std::string> error;
};
std::optional<EditRequest> editrequest(const std::vector<std::string>& args);

} // namespace plectora
