#pragma once
// What the plugin must play, from plectora-render's own output: each host bar begins with
// the loop that `plectora-render --loop` writes; where the loop is shorter than the host's
// bar, step 16 rings on as `plectora-render --decay` lets it.
#include "pattern/patternfile.h"
#include <cstdint>
#include <string>
#include <vector>

namespace plectora::testsupport {

struct RenderedPattern {
    std::vector<std::int16_t> loop;
    std::vector<std::int16_t> decay;
};

// Both outputs of plectora-render for the pattern file, with --seed and any more options.
RenderedPattern renderpattern(const std::string& patternfile, std::uint64_t seed,
                              const std::vector<std::string>& options = {});

// Frames 0 to frames - 1 of a host bar.
std::vector<std::int16_t> expectedbar(const RenderedPattern& rendered, std::size_t frames);

// Host bar k (from 0) of a transport rolling from a downbeat at frame 0 starts at frame
// barline(k): rounded to the nearest frame, never accumulated.
std::int64_t barline(std::int64_t k, double bpm, double rate, double beatsperbar = 4.0);

// The first frame from which output, taken as 16-bit samples, differs from expected; -1
// when they agree on every frame of expected.
std::int64_t firstdifference(const std::vector<float>& output, std::int64_t from,
                             const std::vector<std::int16_t>& expected);

// A pattern from steps given as (note code, plays, hammer, damp) and its settings.
struct StepSpec {
    std::uint16_t note;
    bool plays;
    bool hammer = false;
    std::int8_t damp = 0;
};
void writepattern(const std::string& path, const std::vector<StepSpec>& steps,
                  const StoredSettings& settings);

} // namespace plectora::testsupport
