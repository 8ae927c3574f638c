#include "encoding/outputformat.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace plectora {

namespace {

struct Named {
    const char* name;
    OutputFormat format;
};

// The --format values; a file name may also end in ".mid".
constexpr std::array<Named, 5> formatnames{{
    {"raw", OutputFormat::raw},
    {"wav", OutputFormat::wav},
    {"flac", OutputFormat::flac},
    {"aiff", OutputFormat::aiff},
    {"midi", OutputFormat::midi},
}};

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only a name's own extension counts; ".raw" is what any other name gets anyway.
std::optional<OutputFormat> formatofextension(const std::string& path) {
    const auto dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return std::nullopt;
    const std::string extension = lowercase(path.substr(dot + 1));
    return extension == "mid" ? OutputFormat::midi : formatnamed(extension);
}

} // namespace

std::optional<OutputFormat> formatnamed(const std::string& name) {
    for (const auto& [known, format] : formatnames)
        if (name == known) return format;
    return std::nullopt;
}

OutputFormat outputformat(const std::string& path, std::optional<OutputFormat> chosen) {
    if (chosen) return *chosen;
    if (path == "-") return OutputFormat::raw;
    return formatofextension(path).value_or(OutputFormat::raw);
}

} // namespace plectora
