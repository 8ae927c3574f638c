#include "tools/renderfile.h"

#include "pattern/fieldrules.h"
#include "synth/excitation.h"
#include "synth/loadedbar.h"
#include "synth/midifile.h"
#include "synth/random.h"
#include "synth/steptiming.h"
#include "synth/vectorsink.h"
#include "tools/excitationfile.h"
#include "tools/outputtarget.h"
#include "tools/soundencoding.h"
#include <filesystem>
#include <sndfile.h>
#include <stdexcept>
#include <utility>

namespace plectora {

namespace {

// Runs one file operation, naming the file in what it throws.
template <class Operation> auto onfile(const std::string& path, Operation operation) {
    try {
        return operation();
    } catch (const std::exception& e) {
        throw std::runtime_error((path == "-" ? standardoutputname : path) + ": " + e.what());
    }
}

LoadedBar readbar(const std::string& path, const std::function<void(const std::string&)>& warn) {
    Pattern pattern;
    const StoredSettings stored = onfile(path, [&] { return readpatternfile(path, pattern); });
    LoadedBar bar = loadbar(pattern, stored);
    if (bar.settings.version == FileVersion::old10) warn(path + ": warning: " + oldversionmessage);
    if (bar.settings.version == FileVersion::newer)
        warn(path + ": warning: " + newerversionmessage);
    return bar;
}

void applyoverrides(PatternSettings& settings, const RenderOptions& options) {
    if (options.tempo) settings.tempo = validatetempo(*options.tempo).value;
    if (options.shuffle) settings.shuffle = validateshuffle(*options.shuffle).value;
    settings.loopmode = options.loopmode.value_or(settings.loopmode);
    settings.nylon = options.nylon.value_or(settings.nylon);
}

SampleBuffer excitation(const RenderOptions& options) {
    if (options.excitation)
        return onfile(*options.excitation, [&] { return readexcitationfile(*options.excitation); });
    Random random(options.seed.value_or(clockseed()));
    return drawexcitation(random);
}

// Every sample in memory first, so that the encoder knows the length before the first byte.
std::vector<std::uint8_t> encodeloaded(const RenderOptions& options, const LoadedBar& bar,
                                       std::size_t expected, int soundformat) {
    std::vector<std::int16_t> samples;
    samples.reserve(expected);
    VectorSink sink(samples);
    renderloaded(bar, excitation(options), sink);
    return onfile(options.outputfile, [&] { return encodesound(samples, soundformat); });
}

// The whole output in memory: every format is then written front to back, so that a pipe
// or a FIFO receives a complete file. The switch names every format, so that the compiler
// reports one left out.
std::vector<std::uint8_t> encode(const RenderOptions& options, const LoadedBar& bar,
                                 OutputFormat format) {
    const BarSettings settings = barsettings(bar.settings);
    const std::size_t expected = rendersamplecount(
        steptimes(settings.tempo, settings.shuffle, settings.loopmode), bar.pattern);
    switch (format) {
    case OutputFormat::midi:
        return midifile(bar.pattern, settings,
                        std::filesystem::path(options.patternfile).stem().string());
    case OutputFormat::raw: {
        RawCollector raw(expected);
        renderloaded(bar, excitation(options), raw);
        return std::move(raw.bytes());
    }
    case OutputFormat::wav:
        return encodeloaded(options, bar, expected, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    case OutputFormat::flac:
        return encodeloaded(options, bar, expected, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    case OutputFormat::aiff:
        return encodeloaded(options, bar, expected, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
    }
    throw std::invalid_argument("no such output format");
}

} // namespace

void renderfile(const RenderOptions& options, const std::function<void(const std::string&)>& warn) {
    LoadedBar bar = readbar(options.patternfile, warn);
    applyoverrides(bar.settings, options);
    const OutputFormat format = outputformat(options.outputfile, options.format);
    const std::vector<std::uint8_t> bytes = encode(options, bar, format);
    onfile(options.outputfile, [&] { writeoutput(options.outputfile, bytes); });
}

} // namespace plectora
