#include "tools/renderfile.h"

#include "pattern/fieldrules.h"
#include "synth/excitation.h"
#include "synth/loadedbar.h"
#include "synth/random.h"
#include "synth/samplefile.h"
#include "tools/excitationfile.h"
#include "tools/soundfile.h"
#include <stdexcept>

namespace plectora {

namespace {

// Runs one file operation, naming the file in what it throws.
template <class Operation> auto onfile(const std::string& path, Operation operation) {
    try {
        return operation();
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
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

template <class Output, class... Format>
void renderinto(const std::string& path, const LoadedBar& bar, const SampleBuffer& pluckbuf,
                Format... format) {
    onfile(path, [&] {
        Output output(path, format...);
        renderloaded(bar, pluckbuf, output);
        output.commit();
    });
}

} // namespace

void renderfile(const RenderOptions& options, const std::function<void(const std::string&)>& warn) {
    LoadedBar bar = readbar(options.patternfile, warn);
    applyoverrides(bar.settings, options);
    const SampleBuffer pluckbuf = excitation(options);
    if (const auto format = soundfileformat(options.outputfile))
        renderinto<SoundFile>(options.outputfile, bar, pluckbuf, *format);
    else
        renderinto<RawSampleFile>(options.outputfile, bar, pluckbuf);
}

} // namespace plectora
