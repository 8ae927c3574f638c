#include "encoding/outputformat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace plectora {

namespace {

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<OutputFormat> formatofextension(const std::string& path) {
    static constexpr std::array<std::pair<const char*, OutputFormat>, 5> extensions{{
        {"wav", OutputFormat::wav},
        {"flac", OutputFormat::flac},
        {"aiff", OutputFormat::aiff},
        {"mid", OutputFormat::midi},
        {"midi", OutputFormat::midi},
    }};
    const auto dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return std::nullopt;
    const std::string extension = lowercase(path.substr(dot + 1));
    for (const auto& [name, format] : extensions)
        if (extension == name) return format;
    return std::nullopt;
}

} // namespace

std::optional<OutputFormat> formatnamed(const std::string& name) {
    static constexpr std::array<std::pair<const char*, OutputFormat>, 5> names{{
        {"raw", OutputFormat::raw},
        {"wav", OutputFormat::wav},
        {"flac", OutputFormat::flac},
        {"aiff", OutputFormat::aiff},
        {"midi", OutputFormat::midi},
    }};
    for (const auto& [known, format] : names)
        if (name == known) return format;
    return std::nullopt;
}

OutputFormat outputformat(const std::string& path, std::optional<OutputFormat> chosen) {
    if (chosen) return *chosen;
    if (path == "-") return OutputFormat::raw;
    return formatofextension(path).value_or(OutputFormat::raw);
}

} // namespace plectora
