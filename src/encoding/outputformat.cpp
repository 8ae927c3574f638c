#include "encoding/outputformat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace plectora {

namespace {

struct Named {
    const char* name;
    OutputFormat format;
};

// The --format values; a file name may also end in ".mid" or ".pcm".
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

} // namespace

std::optional<OutputFormat> formatnamed(const std::string& name) {
    for (const auto& [known, format] : formatnames)
        if (name == known) return format;
    return std::nullopt;
}

std::optional<OutputFormat> formatofname(const std::string& path) {
    // Only the name's own extension counts: "take.1/out" has none, ".wav" is a hidden name.
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() <= 1) return OutputFormat::raw;
    const std::string named = lowercase(extension.substr(1));
    if (named == "mid") return OutputFormat::midi;
    if (named == "pcm") return OutputFormat::raw;
    return formatnamed(named);
}

} // namespace plectora
