/*
 * Builds small patterns by hand and renders them into memory, so that a test can compare samples
 * directly. A list of step layouts becomes the boundaries and the pattern that Karplus takes, and
 * a sparse buffer serves as its excitation. The render helper feeds them through a new string
 * state into a collecting sink and checks the sample counts on the way.
 */
#pragma once
// Small patterns for renderer tests: each step given by its counted samples and its record.
#include "synth/karplus.h"
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

namespace plectora::testsupport {

struct StepLayout {
    std::int64_t counted;
    std::uint16_t code;
    bool plays = true;
    bool hammer = false;
    std::int8_t damp = 0;
};

class CollectingSink : public SampleSink {
public:
    void write(const std::int16_t* samples, std::size_t count) override {
        samples_.insert(samples_.end(), samples, samples + count);
    }
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::vector<std::int16_t> samples_;
};

// Steps beyond the list are silent, count nothing and keep code 39.
inline std::pair<StepBoundaries, Pattern> layout(const std::vector<StepLayout>& steps) {
    // Entry 0 stays 0 and entry k is the sum of the first k counts: counts 3 and 5 give 0, 3, 8,
    // and then 8 up to the end.
    StepBoundaries boundaries{};
    Pattern pattern;
    for (int k = 1; k <= stepcount; ++k) {
        TStepRec& record = pattern.step(k);
        record.note = 39;
        std::int64_t counted = 0;
        if (static_cast<std::size_t>(k) <= steps.size()) {
            const StepLayout& wanted = steps[static_cast<std::size_t>(k - 1)];
            // The values follow the field order of TStepRec, so a change of that order must be
            // made here too. The code is stored even for a step that does not play.
            record = TStepRec{static_cast<std::uint8_t>(wanted.hammer ? 1 : 0),
                              wanted.code,
                              static_cast<std::uint8_t>(wanted.plays ? levelon : 0),
                              0,
                              wanted.damp,
                              0};
            counted = wanted.counted;
        }
        boundaries[static_cast<std::size_t>(k)] =
            boundaries[static_cast<std::size_t>(k - 1)] + static_cast<std::int32_t>(counted);
    }
    return {boundaries, pattern};
}

// A buffer of zeros with a few samples set, by position 1 to 600.
inline SampleBuffer sparse(std::initializer_list<std::pair<int, std::int16_t>> at) {
    SampleBuffer buffer{};
    // Position 1 is index 0. Positions are not checked, and a position given twice keeps its last
    // sample.
    for (const auto& [position, sample] : at)
        buffer[static_cast<std::size_t>(position - 1)] = sample;
    return buffer;
}

inline std::vector<std::int16_t> render(const StepBoundaries& boundaries, const Pattern& pattern,
                                        bool nylon, const SampleBuffer& pluckbuf) {
    // The state is new in each call, so no render hears the string left by an earlier one.
    StringState state;
    CollectingSink sink;
    const std::size_t written = Karplus(boundaries, pattern, nylon, pluckbuf, state, sink);
    // The count returned, the count predicted and the samples received must agree. These checks do
    // not stop the test, so the samples are returned even after a mismatch.
    EXPECT_EQ(written, sink.samples().size());
    EXPECT_EQ(rendersamplecount(boundaries, pattern), sink.samples().size());
    return sink.samples();
}

} // namespace plectora::testsupport
