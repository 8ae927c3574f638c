#include "synth/karplus.h"

#include "rendercase.h"
#include "support/casename.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace plectora {
namespace {

using testsupport::layout;
using testsupport::sparse;
using testsupport::StepLayout;

constexpr std::uint16_t E0 = 39;  // period 535
constexpr std::uint16_t he5 = 74; // period 100

struct VectorCase {
    const char* name;
    bool nylon;
    SampleBuffer pluckbuf;
    std::vector<StepLayout> steps;
    std::size_t length;
    std::vector<std::pair<int, std::int16_t>> nonzero; // by sample number from 1; the rest 0
};

void PrintTo(const VectorCase& c, std::ostream* os) {
    *os << c.name;
}

class KarplusVectorTest : public testing::TestWithParam<VectorCase> {};

TEST_P(KarplusVectorTest, WritesHandWorkedSamples) {
    const VectorCase& c = GetParam();
    const auto [boundaries, pattern] = layout(c.steps);
    std::vector<std::int16_t> expected(c.length, 0);
    for (const auto& [number, sample] : c.nonzero)
        expected[static_cast<std::size_t>(number - 1)] = sample;
    EXPECT_EQ(testsupport::render(boundaries, pattern, c.nylon, c.pluckbuf), expected);
}

const SampleBuffer burst = sparse({{1, 1000}, {2, 400}, {100, -300}});

INSTANTIATE_TEST_SUITE_P(
    HandWorked, KarplusVectorTest,
    testing::Values(
        // The first sample has 0 as its neighbour; sample 101 is the wrap, from position 1
        // of the plucked period and position 100 of the new one.
        VectorCase{"SteelCycleAndWrap",
                   false,
                   burst,
                   {{102, he5}},
                   103,
                   {{1, 500}, {2, 700}, {3, 200}, {100, -150}, {101, 425}, {102, 562}, {103, 450}}},
        // Each average uses the sample written just before; the wrap reads position 1 as
        // that copy left it.
        VectorCase{"NylonCycleAndWrap",
                   true,
                   burst,
                   {{102, he5}},
                   103,
                   {{1, 500},
                    {2, 450},
                    {3, 225},
                    {4, 112},
                    {5, 56},
                    {6, 28},
                    {7, 14},
                    {8, 7},
                    {9, 3},
                    {10, 1},
                    {100, -150},
                    {101, 175},
                    {102, 312},
                    {103, 268}}},
        // From period 535 at position 400 to 100: one more sample at 400, then the wrap
        // reads position 100; the new damping covers both and the next cycle.
        VectorCase{"HammerOnBelowThePosition",
                   false,
                   sparse({{1, 1000}, {2, 400}, {100, -300}, {400, 800}}),
                   {{399, E0}, {2, he5, true, true, 16}},
                   402,
                   {{1, 500},
                    {2, 700},
                    {3, 200},
                    {100, -150},
                    {101, -150},
                    {400, 370},
                    {401, 393},
                    {402, 505}}},
        // The pluck at position 4 leaves positions 2 and 3 raw for the next cycle.
        VectorCase{"PluckKeepsThePosition",
                   false,
                   burst,
                   {{3, he5}, {98, he5}},
                   102,
                   {{1, 500}, {2, 700}, {3, 200}, {100, -150}, {101, 425}, {102, 412}}},
        // A hammer-on on a silent string sounds nothing until a real pluck.
        VectorCase{"HammerOnFirstIsSilent",
                   false,
                   sparse({{6, 64}, {7, 32}, {8, -16}}),
                   {{1, he5, false}, {5, he5, true, true}, {2, he5}},
                   8,
                   {{7, 48}, {8, 8}}},
        // A silent step keeps the damping of the step before it, whatever its own record.
        VectorCase{"SilentStepRingsOn",
                   false,
                   sparse({{1, 1000}, {2, 400}, {5, -300}}),
                   {{3, he5, true, false, 16}, {3, E0, false, true, 0}},
                   6,
                   {{1, 462}, {2, 647}, {3, 185}, {5, -139}, {6, -139}}}),
    testsupport::CaseName());

struct ConstantCase {
    const char* name;
    std::int16_t level;
    std::int8_t damp;
    std::int16_t settles; // every sample after the first
};

class KarplusConstantTest : public testing::TestWithParam<ConstantCase> {};

TEST_P(KarplusConstantTest, ConstantStringSettles) {
    const ConstantCase c = GetParam();
    SampleBuffer pluckbuf;
    pluckbuf.fill(c.level);
    const auto [boundaries, pattern] = layout({{1200, he5, true, false, c.damp}});
    const auto samples = testsupport::render(boundaries, pattern, false, pluckbuf);
    for (std::size_t n = 1; n < samples.size(); ++n)
        ASSERT_EQ(samples[n], c.settles) << "sample " << n + 1;
}

INSTANTIATE_TEST_SUITE_P(SteelString, KarplusConstantTest,
                         testing::Values(ConstantCase{"UndampedStays", 1000, 0, 1000},
                                         ConstantCase{"DampedOddDrops", 7, 3, 6},
                                         ConstantCase{"DampedSmallNegativeStays", -6, 16, -6},
                                         ConstantCase{"UndampedLowest", -32768, 0, -32768}),
                         testsupport::CaseName());

TEST(Karplus, LeadingSilenceWrapsAtStepOnesCode) {
    // Period 39 until step 2 plucks: 5512 counted samples give 145 wraps, ending at position 3.
    Pattern pattern;
    for (int k = 1; k <= stepcount; ++k)
        pattern.step(k).note = E0;
    pattern.step(2) = TStepRec{0, he5, levelon, 0, 0, 0};
    const SampleBuffer pluckbuf = sparse({{2, 400}, {3, -64}});
    const auto samples = testsupport::render(steptimes(120, 0, true), pattern, false, pluckbuf);
    const std::size_t silent = 5512 + 145;
    ASSERT_GT(samples.size(), silent);
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin(), samples.begin() + silent),
              std::vector<std::int16_t>(silent, 0));
    EXPECT_EQ(samples[silent], -32 + 200);
}

TEST(Karplus, StateCarriesIntoTheNextRender) {
    const auto [boundaries, pattern] = layout({{50, he5, true, false, 9}});
    StringState state;
    testsupport::CollectingSink sink;
    Karplus(boundaries, pattern, false, burst, state, sink);
    EXPECT_EQ(state.dampfactor, stepdamping(9));
    EXPECT_EQ(state.prevbuf, burst);
    EXPECT_EQ(state.curbuf[49], sink.samples()[49]);
}

} // namespace
} // namespace plectora
