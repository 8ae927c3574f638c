/*
 * Reads plectora-render's arguments into a RenderOptions and builds its help and version texts.
 * parseoptions goes through the arguments once, left to right: an option that needs a value takes
 * the argument after it, and whatever is not an option is kept as a file name. Seeds, numbers,
 * formats and keys that cannot be read end the parse with a UsageError quoting the text. No file
 * is opened here, and tempo and shuffle stay text until the render applies them.
 */
#include "tools/options.h"

#include "pattern/fieldrules.h"
#include "pattern/numberread.h"
#include <charconv>

namespace plectora {

namespace {

// The help comes in two parts because renderusage puts the --tempo and --shuffle lines, whose
// ranges are worked out at run time, between them.
constexpr const char* aboutrender =
    "Usage: plectora-render [options] PATTERN_FILE OUTPUT_FILE\n"
    "Renders a pattern file as Render and go would, or writes it as a MIDI file. An\n"
    "OUTPUT_FILE ending in .wav, .flac or .aiff is written as 16-bit mono 44100 Hz audio, one\n"
    "ending in .mid or .midi as a Standard MIDI File, one ending in .raw or .pcm or without an\n"
    "extension as raw signed 16-bit little-endian samples; any other extension needs --format.\n"
    "An OUTPUT_FILE of - is standard output (not a terminal), raw unless --format says\n"
    "otherwise. Numbers are whole numbers; anything else is an error.\n"
    "\n"
    "  --format F         write F: raw, wav, flac, aiff or midi, whatever the name\n"
    "  --seed N           seed the noise burst with N (default: from the clock)\n"
    "  --excitation FILE  use the 600 samples of FILE (1200 bytes, raw) as the burst\n"
    "  --chord NAME       move the riff into the chord NAME: C, C#, Db ... B, with m for\n"
    "                     minor (Am, F#m, Bb), as the instrument follows a held chord\n"
    "  --key NAME         the riff's own key, named the same way (default: its lowest\n"
    "                     note's, major)\n";
constexpr const char* aboutoutput =
    "  --loop, --decay    output type: one bar, or the bar and three bars ringing out\n"
    "  --steel, --nylon   string material\n"
    "  -h, --help         show this text\n"
    "  --version          show the version\n";

std::string rangetext(const FieldRange& range) {
    return std::to_string(range.least) + " to " + std::to_string(range.most);
}

} // namespace

// The ranges are the fields' own, so that the text never says other than the clamping does.
std::string renderusage() {
    // The parentheses make the first sum a std::string; without them two character pointers would
    // be added, which does not compile.
    return aboutrender + ("  --tempo N          tempo, " + rangetext(temporange)) +
           " beats per minute\n" + "  --shuffle N        shuffle, " + rangetext(shufflerange) +
           "\n" + aboutoutput;
}

std::string renderversion() {
    return std::string(rendertoolname) + " " + PLECTORA_VERSION + "\n";
}

namespace {

std::uint64_t parseseed(const std::string& text) {
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and takes no sign, and it stops at the first character that is no
    // digit. So "12x" fails because stop is short of end, and 18446744073709551616, one past the
    // largest seed, fails through error.
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    if (text.empty() || error != std::errc{} || stop != end)
        throw UsageError("--seed " + text + ": not an unsigned 64-bit number");
    return seed;
}

// Read strictly, then clamped as the field clamps it.
std::string parsenumber(const std::string& option, const std::string& text) {
    // The value read is dropped and the text handed on: validatetempo or validateshuffle reads it
    // again when the overrides are applied.
    if (!readnumberstrict(text)) throw UsageError(option + " " + text + ": not a whole number");
    return text;
}

Key parsekey(const std::string& option, const std::string& text) {
    const std::optional<Key> key = keynamed(text);
    if (!key)
        throw UsageError(option + " " + text +
                         ": not a key (C, C#, Db ... B, with m for minor: Am, F#m, Bb)");
    return *key;
}

} // namespace

// An option that is not given leaves its optional empty, which tells the render to use the
// pattern's setting or a default. One given twice keeps the later value.
RenderOptions parseoptions(const std::vector<std::string>& args) {
    RenderOptions options;
    std::vector<std::string> files;
    bool optionsended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is too short to be an option, so it passes as a file name and can stand for
        // standard output. After "--", names that begin with a dash pass too.
        if (optionsended || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        // Moves i on, so the loop does not see the value as an argument of its own. The value is
        // taken whatever it looks like: "--tempo -5" gives "-5", not an unknown option.
        const auto value = [&]() -> const std::string& {
            if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        // Returns before the file count is checked, so --help works alone. Arguments to its left
        // have already been parsed, and an error there comes first.
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return options;
        } else if (arg == "--version") {
            options.version = true;
            return options;
        } else if (arg == "--format") {
            const std::string& name = value();
            options.format = formatnamed(name);
            if (!options.format)
                throw UsageError("--format " + name + ": not raw, wav, flac, aiff or midi");
        } else if (arg == "--") {
            optionsended = true;
        } else if (arg == "--seed") {
            options.seed = parseseed(value());
        } else if (arg == "--excitation") {
            options.excitation = value();
        } else if (arg == "--chord" || arg == "--key") {
            (arg == "--chord" ? options.chord : options.key) = parsekey(arg, value());
        } else if (arg == "--tempo") {
            options.tempo = parsenumber(arg, value());
        } else if (arg == "--shuffle") {
            options.shuffle = parsenumber(arg, value());
        } else if (arg == "--loop" || arg == "--decay") {
            // Both names set one field: "--loop --decay" ends as false, and with neither the
            // pattern's own mode stands.
            options.loopmode = arg == "--loop";
        } else if (arg == "--steel" || arg == "--nylon") {
            options.nylon = arg == "--nylon";
        } else {
            // Names are compared whole, so "--tempo=120" also ends here.
            throw UsageError("unknown option " + arg + " (see --help)");
        }
    }
    // Counted only after the loop, so options may stand before, between or after the two names;
    // only the order of the names matters.
    if (files.size() != 2) throw UsageError("expected PATTERN_FILE OUTPUT_FILE (see --help)");
    options.patternfile = files[0];
    options.outputfile = files[1];
    return options;
}

} // namespace plectora
