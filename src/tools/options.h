#pragma once
// The command line of plectora-render.
#include "encoding/outputformat.h"
#include "pattern/chordmove.h"
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace plectora {

inline constexpr const char* rendertoolname = "plectora-render";
// What --help prints.
std::string renderusage();
// What --version prints.
std::string renderversion();

struct RenderOptions {
    bool help = false;
    bool version = false;
    std::string patternfile;
    std::string outputfile;
    std::optional<std::uint64_t> seed;     // none: seeded from the clock
    std::optional<std::string> excitation; // a raw burst used instead of a drawn one
    std::optional<std::string> tempo;      // whole numbers, clamped like the fields
    std::optional<std::string> shuffle;
    std::optional<bool> loopmode;
    std::optional<bool> nylon;
    std::optional<OutputFormat> format; // none: from the output's name
    std::optional<Key> chord;           // the riff moved into this chord
    std::optional<Key> key;             // the riff's own key; none: from its lowest note
};

// A command line that cannot be used; the message is the one line the user sees.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// args are the arguments after the program name; throws UsageError.
RenderOptions parseoptions(const std::vector<std::string>& args);

} // namespace plectora
