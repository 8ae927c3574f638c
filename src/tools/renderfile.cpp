#include "tools/renderfile.h"

#include "encoding/soundencoding.h"
#include "fileio/samefile.h"
#include "pattern/fieldrules.h"
#include "synth/excitation.h"
#include "synth/loadedbar.h"
#include "synth/midifile.h"
#include "synth/random.h"
#include "synth/steptiming.h"
#include "tools/excitationfile.h"
#include "tools/outputtarget.h"
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace plectora {

namespace {

// Runs one file operation, naming the file in what it throws.
template <class Operation> auto onfile(const std::string& path, Operation operation) {
    try {
        return operation();
    } catch (const std::exception& e) {
        // The new exception is a plain runtime_error: callers get the text, but can no longer
        // catch FileError by its type.
        throw std::runtime_error((path == "-" ? standardoutputname : path) + ": " + e.what());
    }
}

LoadedBar readbar(const std::string& path, const std::function<void(const std::string&)>& warn) {
    Pattern pattern;
    const StoredSettings stored = onfile(path, [&] { return readpatternfile(path, pattern); });
    LoadedBar bar = loadbar(pattern, stored);
    // A version warning does not stop the render; the bar is returned all the same.
    if (bar.settings.version == FileVersion::old10) warn(path + ": warning: " + oldversionmessage);
    if (bar.settings.version == FileVersion::newer)
        warn(path + ": warning: " + newerversionmessage);
    return bar;
}

// The riff as the instrument plays it in a chord.
void applychord(Pattern& pattern, const RenderOptions& options) {
    if (!options.chord) return;
    if (const std::optional<Key> own = riffkey(pattern, options.key))
        pattern = movedtochord(pattern, *own, *options.chord);
}

// Must run before encode, which takes tempo, shuffle and modes from these settings. An option that
// was not given leaves the file's value.
void applyoverrides(PatternSettings& settings, const RenderOptions& options) {
    if (options.tempo) settings.tempo = validatetempo(*options.tempo).value;
    if (options.shuffle) settings.shuffle = validateshuffle(*options.shuffle).value;
    settings.loopmode = options.loopmode.value_or(settings.loopmode);
    settings.nylon = options.nylon.value_or(settings.nylon);
}

SampleBuffer excitation(const RenderOptions& options) {
    // With an excitation file, the seed plays no part.
    if (options.excitation)
        return onfile(*options.excitation, [&] { return readexcitationfile(*options.excitation); });
    Random random(options.seed.value_or(clockseed()));
    return drawexcitation(random);
}

// The whole output in memory: every format is then written front to back, so that a pipe
// or a FIFO receives a complete file. The switch names every format, so that the compiler
// reports one left out.
std::vector<std::uint8_t> encode(const RenderOptions& options, const LoadedBar& bar,
                                 OutputFormat format) {
    const BarSettings settings = barsettings(bar.settings);
    switch (format) {
    case OutputFormat::midi:
        return midifile(bar.pattern, settings,
                        std::filesystem::path(options.patternfile).stem().string());
    case OutputFormat::raw: {
        // Counted from the same timing as the render, so that the collector can reserve two bytes
        // per sample at once.
        RawCollector raw(rendersamplecount(
            steptimes(settings.tempo, settings.shuffle, settings.loopmode), bar.pattern));
        renderloaded(bar, excitation(options), raw);
        // bytes() returns a reference to the collector's member, so without the move the whole
        // output would be copied.
        return std::move(raw.bytes());
    }
    case OutputFormat::wav:
    case OutputFormat::flac:
    case OutputFormat::aiff: {
        // Fetched outside onfile, so that a failure names the excitation file alone and not the
        // output file as well.
        const SampleBuffer pluckbuf = excitation(options);
        return onfile(options.outputfile, [&] { return rendersound(bar, pluckbuf, format); });
    }
    }
    throw std::invalid_argument("no such output format");
}

// An input would be lost to the output made from it, as the program never lets the pattern
// file be.
void refuseinputs(const RenderOptions& options) {
    if (options.outputfile == "-") return;
    if (samefile(options.outputfile, options.patternfile))
        throw std::runtime_error(options.outputfile + ": is the pattern file, not written over");
    if (options.excitation && samefile(options.outputfile, *options.excitation))
        throw std::runtime_error(options.outputfile + ": is the excitation file, not written over");
}

// The format chosen, or else the one the output's name gives; raw for standard output.
OutputFormat chosenformat(const RenderOptions& options) {
    if (options.format) return *options.format;
    if (options.outputfile == "-") return OutputFormat::raw;
    if (const std::optional<OutputFormat> named = formatofname(options.outputfile)) return *named;
    throw std::runtime_error(options.outputfile + ": " +
                             std::filesystem::path(options.outputfile).extension().string() +
                             " is no format written here (.raw, .pcm, .wav, .flac, .aiff, .mid, "
                             ".midi, or none for raw); choose one with --format");
}

} // namespace

void renderfile(const RenderOptions& options, const std::function<void(const std::string&)>& warn) {
    LoadedBar bar = readbar(options.patternfile, warn);
    refuseinputs(options);
    applyoverrides(bar.settings, options);
    applychord(bar.pattern, options);
    const OutputFormat format = chosenformat(options);
    onfile(options.outputfile, [&] { checkoutput(options.outputfile); });
    const std::vector<std::uint8_t> bytes = encode(options, bar, format);
    onfile(options.outputfile, [&] { writeoutput(options.outputfile, bytes); });
}

} // namespace plectora
