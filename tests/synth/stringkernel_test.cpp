// The string's kernels against the bytes the renderer wrote before it had more than one: two
// seeded bars in a row (the second goes on from the state the first left), every damping,
// both materials, plucks, hammer-ons and silences, loop and decay, and step lengths of every
// size. The hashes were taken once from the single scalar renderer that came before.
#include "synth/karplus.h"

#include "rendercase.h"
#include "support/casename.h"
#include "synth/excitation.h"
#include "synth/random.h"
#include <gtest/gtest.h>
#include <vector>

namespace plectora {
namespace {

// Fixed damps in the table must therefore not be -1; a damaged -1 still occurs among the drawn
// ones.
constexpr int anydamp = -1; // each step draws its own, damaged records among them

// One row fixes everything that goes into two bars, together with the hash expected for each
// material. Changing a seed, a setting or the order of the random draws invalidates both hashes.
// With tempo 0, shuffle and loopmode are not used.
struct GoldenCase {
    const char* name;
    std::uint64_t seed;
    std::int16_t tempo; // 0: step lengths drawn from the seed, from none to 1500 samples
    std::int16_t shuffle;
    bool loopmode;
    int damp;
    std::uint64_t steel; // FNV-1a of both bars' samples and the state left after them
    std::uint64_t nylon;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

// Damp 45 is the one record whose multiplier (0.75) makes exact halves to round.
std::int8_t drawdamp(Random& random) {
    constexpr std::int8_t damaged[] = {45, 17, 127, -128, -1};
    // One step in four takes a value from the list, the others 0 to 16. The second draw is a
    // different one in each branch, so the order of these calls is part of the golden data.
    if (random(4) == 0) return damaged[random(5)];
    return static_cast<std::int8_t>(random(17));
}

// Draws the fields of each step in a fixed order, which the hashes depend on. A fixed damp takes
// no draw, so the same seed gives other notes from step 2 on than it would with anydamp.
Pattern drawpattern(Random& random, int damp) {
    Pattern pattern;
    for (int k = 1; k <= stepcount; ++k) {
        TStepRec& step = pattern.step(k);
        // Mostly codes 39 to 74; about one step in twelve takes any 16-bit code, to cover codes
        // out of range.
        step.note = random(12) == 0 ? static_cast<std::uint16_t>(random(65536))
                                    : static_cast<std::uint16_t>(39 + random(36));
        step.level = random(6) == 0 ? 0 : levelon;
        step.hammer = random(3) == 0 ? 1 : 0;
        step.damp = damp == anydamp ? drawdamp(random) : static_cast<std::int8_t>(damp);
    }
    return pattern;
}

StepBoundaries drawboundaries(Random& random, const GoldenCase& c) {
    // No random number is used here, so with a set tempo the second bar's pattern follows directly
    // on the first's in the random sequence.
    if (c.tempo != 0) return steptimes(c.tempo, c.shuffle, c.loopmode);
    // Lengths add up from 0, and a draw of 0 gives an empty step, whose two boundaries are equal.
    StepBoundaries boundaries{};
    for (std::size_t k = 1; k <= stepcount; ++k)
        boundaries[k] = boundaries[k - 1] + static_cast<std::int32_t>(random(1501));
    return boundaries;
}

class Fnv1a {
public:
    // Each sample goes in low byte first by shifts, so the hash does not depend on the byte order
    // of the machine.
    void add(const std::int16_t* samples, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n) {
            const auto bits = static_cast<std::uint16_t>(samples[n]);
            byte(static_cast<std::uint8_t>(bits & 0xff));
            byte(static_cast<std::uint8_t>(bits >> 8));
        }
    }
    // Always eight bytes, low byte first. The unsigned cast keeps the bits of a negative value and
    // makes the shift plain.
    void add(std::int64_t value) {
        for (int shift = 0; shift < 64; shift += 8)
            byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> shift));
    }
    std::uint64_t value() const { return hash_; }

private:
    // The exclusive or comes before the multiplication, as FNV-1a requires, and the unsigned
    // product wraps at 64 bits by design.
    void byte(std::uint8_t b) { hash_ = (hash_ ^ b) * 0x100000001b3; }
    std::uint64_t hash_ = 0xcbf29ce484222325;
};

struct TwoBars {
    std::vector<std::int16_t> samples;
    StringState state;

    // The state is hashed after the samples, so a kernel that writes the right samples but leaves
    // a different string behind still fails. The order of the parts is fixed by the stored hashes.
    std::uint64_t hash() const {
        Fnv1a hash;
        hash.add(samples.data(), samples.size());
        hash.add(state.prevbuf.data(), state.prevbuf.size());
        hash.add(state.curbuf.data(), state.curbuf.size());
        hash.add(state.dampfactor);
        return hash.value();
    }
};

// Seeds its own generator, so calls for either material or kernel get the same excitation,
// patterns and boundaries. Neither nylon nor kernel affects a draw.
TwoBars rendertwobars(const GoldenCase& c, bool nylon, StringKernel kernel) {
    Random random(c.seed);
    // The excitation must be drawn first and only once: both bars use it, and all later draws
    // depend on how many numbers it took.
    const SampleBuffer pluckbuf = drawexcitation(random);
    TwoBars bars;
    testsupport::CollectingSink sink;
    // State and sink live outside the loop, so the second bar starts from the string the first one
    // left and its samples are appended.
    for (int bar = 0; bar < 2; ++bar) {
        const Pattern pattern = drawpattern(random, c.damp);
        const StepBoundaries boundaries = drawboundaries(random, c);
        Karplus(boundaries, pattern, nylon, pluckbuf, bars.state, sink, kernel);
    }
    bars.samples = sink.samples();
    return bars;
}

class StringKernelTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(StringKernelTest, ScalarWritesTheBytesOfBefore) {
    const GoldenCase& c = GetParam();
    EXPECT_EQ(rendertwobars(c, false, StringKernel::scalar).hash(), c.steel) << "steel";
    EXPECT_EQ(rendertwobars(c, true, StringKernel::scalar).hash(), c.nylon) << "nylon";
}

TEST_P(StringKernelTest, Avx2WritesTheBytesOfBefore) {
    // Running the AVX2 kernel on a processor without it would end in an illegal instruction, so
    // the test is skipped there.
    if (fastestkernel() != StringKernel::avx2) GTEST_SKIP() << "this processor has no AVX2";
    const GoldenCase& c = GetParam();
    for (const bool nylon : {false, true}) {
        const TwoBars bars = rendertwobars(c, nylon, StringKernel::avx2);
        // The hash ties the kernel to the stored bytes; the comparison with a scalar render after
        // it shows at which sample a difference begins.
        EXPECT_EQ(bars.hash(), nylon ? c.nylon : c.steel) << (nylon ? "nylon" : "steel");
        // Where the bytes part, if they do.
        EXPECT_EQ(bars.samples, rendertwobars(c, nylon, StringKernel::scalar).samples);
    }
}

// Damps 0 to 16 have a row each and 45 has its own; four more rows mix damps within a bar. Within
// each group some rows use tempos and others drawn lengths.
INSTANTIATE_TEST_SUITE_P(
    SeededBars, StringKernelTest,
    testing::Values(
        GoldenCase{"Damp0", 100, 120, 0, true, 0, 0xe1b3da52382a6bef, 0x4777007de2320aa8},
        GoldenCase{"Damp1", 101, 97, 20, false, 1, 0x6dba118753aa135a, 0x7499bd19223c9a48},
        GoldenCase{"Damp2", 102, 0, 0, true, 2, 0xde7280bc4e5af087, 0x6f1252b51afa376e},
        GoldenCase{"Damp3", 103, 188, 50, true, 3, 0xb74a08d085e5aef9, 0x18b4a2d676b31224},
        GoldenCase{"Damp4", 104, 60, 0, false, 4, 0x00e198c6218c1e8b, 0xa0b3117532292a12},
        GoldenCase{"Damp5", 105, 0, 0, false, 5, 0xa5249cf20efb96c7, 0x00e89e40d4e50a9d},
        GoldenCase{"Damp6", 106, 240, 10, true, 6, 0x8c2787e1f7dd856d, 0x80ae8f1d4b07a6f8},
        GoldenCase{"Damp7", 107, 45, 75, false, 7, 0x5d2e2f98eec3da71, 0x66d0ed68d65181f8},
        GoldenCase{"Damp8", 108, 0, 0, true, 8, 0xa9b949bb4b50a9df, 0x595d9d2f38e1e8be},
        GoldenCase{"Damp9", 109, 133, 0, true, 9, 0x03b50dbc76c3e811, 0x843012a1f414f2cb},
        GoldenCase{"Damp10", 110, 303, 100, false, 10, 0xc4d8d2463aae66ca, 0x0d24c198f3c9f562},
        GoldenCase{"Damp11", 111, 0, 0, false, 11, 0x1000074f49eb0b63, 0x14021ae155593cb7},
        GoldenCase{"Damp12", 112, 72, 33, true, 12, 0xe464ad8cb7c6643e, 0x4c832f97193076ae},
        GoldenCase{"Damp13", 113, 150, 0, false, 13, 0x8c92afe431083f66, 0x2766a2bba6bb98cf},
        GoldenCase{"Damp14", 114, 0, 0, true, 14, 0xe5763cee780b3639, 0x041626844f9dcf7e},
        GoldenCase{"Damp15", 115, 30, 0, true, 15, 0xd7ab4bb9cbd757e2, 0x4356969e4bc9135c},
        GoldenCase{"Damp16", 116, 90, 66, false, 16, 0x75b5d9a886ce3dd6, 0x0b958221224c72c8},
        GoldenCase{"DampHalving", 117, 0, 0, true, 45, 0xce5ee45a8df1f934, 0x50508bb0cac114ac},
        GoldenCase{"AnyDampLoop", 200, 110, 25, true, anydamp, 0x643e47df4d6ef755,
                   0xd9d5345bec2c25b1},
        GoldenCase{"AnyDampDecay", 201, 30, 0, false, anydamp, 0x628fcea35286a72a,
                   0x611f89cfcae92dd0},
        GoldenCase{"AnyDampDrawnLengths", 202, 0, 0, false, anydamp, 0xac36cd8bbf9e3d3e,
                   0xf9d020382cde4659},
        GoldenCase{"AnyDampDrawnLengthsAgain", 203, 0, 0, true, anydamp, 0xd460b37af66b23d7,
                   0xd9a96c32e1ebd6d0}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
