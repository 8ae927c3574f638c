/*
 * Produces the samples a test expects and compares them with what a host run put out. A pattern
 * file is rendered twice by the separate render program, as a loop and as a decay, and the raw
 * output is read back as 16-bit samples. expectedbar joins the two into one bar, and
 * firstdifference looks for that bar in the output from a given frame. writepattern makes pattern
 * files from short step lists.
 */
#include "lv2/expectedbars.h"

#include "tools/runprogram.h"
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace plectora::testsupport {

namespace {

std::vector<std::int16_t> readsamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    // The low byte comes first: 0xFF 0x7F gives 255 + 127 * 256 = 32767. The cast to unsigned
    // keeps a low byte from 0x80 up from spreading its sign over the high one. An odd last byte is
    // dropped.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                               static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

std::vector<std::int16_t> render(const std::string& patternfile, std::uint64_t seed,
                                 std::vector<std::string> options, const char* type) {
    // The type is part of the name, so the loop and the decay of one pattern do not overwrite each
    // other.
    const std::string output = patternfile + type + ".raw";
    options.insert(options.end(), {type, "--seed", std::to_string(seed), patternfile, output});
    const ProgramRun run = runprogram(PLECTORA_RENDER, options);
    if (run.exitcode != 0) throw std::runtime_error("plectora-render: " + run.err);
    return readsamples(output);
}

} // namespace

RenderedPattern renderpattern(const std::string& patternfile, std::uint64_t seed,
                              const std::vector<std::string>& options) {
    return {render(patternfile, seed, options, "--loop"),
            render(patternfile, seed, options, "--decay")};
}

// The decay is indexed from the start of the bar, not from the end of the loop: with a loop of 3
// samples and 5 frames, the last two are decay[3] and decay[4]. A decay that is too short throws.
std::vector<std::int16_t> expectedbar(const RenderedPattern& rendered, std::size_t frames) {
    std::vector<std::int16_t> bar(frames);
    for (std::size_t i = 0; i < frames; ++i)
        bar[i] = i < rendered.loop.size() ? rendered.loop[i] : rendered.decay.at(i);
    return bar;
}

std::int64_t barline(std::int64_t k, double bpm, double rate, double beatsperbar) {
    return std::llround(static_cast<double>(k) * beatsperbar * 60.0 * rate / bpm);
}

std::int64_t firstdifference(const std::vector<float>& output, std::int64_t from,
                             const std::vector<std::int16_t>& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto at = static_cast<std::size_t>(from) + i;
        // Output that ends too early counts as a difference, at the frame where it stops.
        if (at >= output.size()) return static_cast<std::int64_t>(at);
        // Scaling by a power of two is exact in float, so the samples can be compared without a
        // tolerance.
        if (output[at] * 32768.0f != static_cast<float>(expected[i]))
            return static_cast<std::int64_t>(at);
    }
    return -1;
}

void writepattern(const std::string& path, const std::vector<StepSpec>& steps,
                  const StoredSettings& settings) {
    Pattern pattern;
    defaultpattern(pattern);
    // Steps not given keep their defaults, and those beyond stepcount are ignored. The list counts
    // from 0, pattern.step from 1.
    for (std::size_t i = 0; i < steps.size() && i < stepcount; ++i) {
        TStepRec& step = pattern.step(static_cast<int>(i) + 1);
        step.note = steps[i].note;
        step.level = steps[i].plays ? levelon : 0;
        step.hammer = steps[i].hammer ? 1 : 0;
        step.damp = steps[i].damp;
    }
    writepatternfile(path, pattern, settings);
}

} // namespace plectora::testsupport
