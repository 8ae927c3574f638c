// The string: a Karplus-Strong plucked string (Karplus and Strong, 1983) in its first form. A
// period of samples is filled with the noise burst at each pluck and played again and again,
// each time through the loop filter, the two-point average, and the damping gain m: the
// average is a low-pass, so the high partials die first and a pluck turns from a click into a
// tone. None of the later refinements (Jaffe and Smith, 1983: a fractional delay to tune it, a
// pick-position comb, a level-dependent brightness) is here, and that sets the limits: the
// period is a whole number of samples, so a note sits up to 9 cents (steel) or 15 (nylon)
// from its pitch (see the note table); every pluck is equally bright whatever its strength;
// and the loss is per period, so at the same damping a high note dies sooner in seconds than
// a low one. All of it is 16-bit integer arithmetic, so every render of a pattern is the same
// to the bit.
#include "synth/karplus.h"

#include "synth/steelspan.h"
#include "synth/stringwalk.h"
#include <algorithm>
#include <array>

namespace plectora {

namespace {

constexpr std::size_t blocksize = 4096;

// The string through one render, writing into a fixed block that goes to the sink when full.
class StringRenderer {
public:
    StringRenderer(bool nylon, StringKernel kernel, StringState& state, SampleSink& sink,
                   int period)
        : nylon_(nylon), kernel_(kernel), state_(state), sink_(sink), period_(period) {}

    void startstep(const TStepRec& step, const SampleBuffer& pluckbuf) {
        if (!stepplays(step)) return;
        steady_ = false;
        state_.dampfactor = stepdamping(step.damp);
        period_ = stringwalk::stepperiod(step);
        if (step.hammer == 0) {
            state_.curbuf = pluckbuf;
            state_.prevbuf = pluckbuf;
            unsynced_ = 0;
        }
    }

    void run(std::int64_t count) {
        while (count > 0) {
            if (used_ == blocksize) flush();
            std::int64_t n = 1;
            if (position_ == 1) {
                firstsample();
            } else {
                n = std::min({count, stringwalk::untilwrap(position_, period_),
                              static_cast<std::int64_t>(blocksize - used_)});
                span(static_cast<int>(n));
            }
            count -= n;
            if (position_ > period_) wrap();
        }
    }

    std::size_t finish() {
        flush();
        return written_;
    }

private:
    std::int16_t damp(int sum) const { return dampsample(sum, state_.dampfactor); }

    void emit(std::int16_t sample) {
        if (used_ == blocksize) flush();
        block_[used_++] = sample;
    }

    void flush() {
        if (used_ > 0) {
            sink_.write(block_.data(), used_);
            written_ += used_;
            used_ = 0;
        }
    }

    // The render's very first sample has no neighbour before it: 0 stands in, and nylon has
    // nothing to copy.
    void firstsample() {
        const std::int16_t sample = damp(sar1(state_.prevbuf[0]));
        state_.curbuf[0] = sample;
        block_[used_++] = sample;
        position_ = 2;
        unsynced_ = std::max<std::size_t>(unsynced_, 1);
    }

    // n samples from a position of 2 or more, none of them a wrap. Steel: each sample is the
    // average of the two neighbours a period back, y[n] = m (y[n-P] + y[n-P-1]) / 2. The
    // average passes a partial of frequency f with gain cos(pi f / 44100) per period (1 at the
    // fundamental, 0 at 22050 Hz) and delays by half a sample, so the loop is P + 1/2 long.
    void span(int n) {
        const auto start = static_cast<std::size_t>(position_ - 1);
        std::int16_t* cur = state_.curbuf.data() + start;
        std::int16_t* prev = state_.prevbuf.data() + start;
        std::int16_t* out = block_.data() + used_;
        const DampMultiplier m = state_.dampfactor;
        if (steady_) {
            std::fill(out, out + n, cur[0]); // both buffers hold it already
        } else if (!nylon_) {
            steelspan(kernel_, prev, cur, out, n, m);
        } else if (canmakehalves(m)) {
            // Nylon: the older neighbour is replaced by the sample written just before, so
            // y[n] = m (y[n-P] + y[n-1]) / 2, a recursive one-pole low-pass in the loop. Per
            // period it passes low partials with gain m / (2 - m) at best and loses about eight
            // times as much of them as the two-point average (1 - w^2 against 1 - w^2 / 8, w in
            // radians a sample): a darker string that dies sooner, and a loop about P + 1 long.
            for (int j = 0; j < n; ++j) {
                prev[j - 1] = cur[j - 1];
                const std::int16_t sample = dampsample(sar1(prev[j]) + sar1(prev[j - 1]), m);
                cur[j] = sample;
                out[j] = sample;
            }
        } else {
            nylonspan(n, cur, prev, out, m);
        }
        used_ += static_cast<std::size_t>(n);
        position_ += n;
        unsynced_ = std::max(unsynced_, start + static_cast<std::size_t>(n));
    }

    // Nylon makes each sample wait for the one before. Rounding halves up (dampsample's result,
    // as m makes no halves) and splitting m x (a + h) into m x a, ready early, and m x h leaves
    // one multiplication, one addition and one shift between a sample's half and the next's.
    static void nylonspan(int n, std::int16_t* cur, std::int16_t* prev, std::int16_t* out,
                          DampMultiplier m) {
        constexpr std::int64_t rounding = std::int64_t{1} << (dampshift - 1);
        std::int64_t half = sar1(cur[-1]);
        for (int j = 0; j < n; ++j) {
            prev[j - 1] = cur[j - 1];
            const std::int64_t scaled = m * half + (m * sar1(prev[j]) + rounding);
            const auto sample = static_cast<std::int16_t>(scaled >> dampshift);
            half = scaled >> (dampshift + 1);
            cur[j] = sample;
            out[j] = sample;
        }
    }

    // Position 1 of the next cycle, written on top of the counted samples: each cycle gives
    // P samples, P - 1 counted and this one. The cycle just made becomes the one a period
    // back; only the samples written since the last wrap can differ, about a period of them.
    void wrap() {
        auto& cur = state_.curbuf;
        const auto end = static_cast<std::size_t>(period_ - 1);
        cur[0] = damp(sar1(state_.prevbuf[0]) + sar1(cur[end]));
        emit(cur[0]);
        position_ = 2;
        const auto changed = static_cast<std::ptrdiff_t>(std::max<std::size_t>(unsynced_, 1));
        std::copy(cur.begin(), cur.begin() + changed, state_.prevbuf.begin());
        unsynced_ = 0;
        if (!steady_) steady_ = holdsonevalue();
    }

    // Both cycles that the loop reads hold one value that the loop gives back unchanged (the
    // damping's rounding can hold a small one for ever, as a long decay ends): every sample
    // is that value, for steel and nylon alike, until a step plays.
    bool holdsonevalue() const {
        const std::int16_t value = state_.curbuf[0];
        if (damp(sar1(value) + sar1(value)) != value) return false;
        const auto end = static_cast<std::ptrdiff_t>(period_);
        const auto same = [value](std::int16_t sample) { return sample == value; };
        return std::all_of(state_.curbuf.begin(), state_.curbuf.begin() + end, same) &&
               std::all_of(state_.prevbuf.begin(), state_.prevbuf.begin() + end, same);
    }

    bool nylon_;
    StringKernel kernel_;
    StringState& state_;
    SampleSink& sink_;
    int period_;
    int position_ = 1;
    // curbuf and prevbuf agree from this index on. The state a render is given may differ
    // anywhere, so its first wrap copies everything.
    std::size_t unsynced_ = buflen;
    bool steady_ = false; // see holdsonevalue
    std::array<std::int16_t, blocksize> block_;
    std::size_t used_ = 0;
    std::size_t written_ = 0;
};

} // namespace

std::size_t Karplus(const StepBoundaries& boundaries, const Pattern& pattern, bool nylon,
                    const SampleBuffer& pluckbuf, StringState& state, SampleSink& sink,
                    StringKernel kernel) {
    StringRenderer string(nylon, kernel, state, sink, stringwalk::initialperiod(pattern));
    for (int k = 1; k <= stepcount; ++k) {
        string.startstep(pattern.step(k), pluckbuf);
        string.run(stringwalk::countedsamples(boundaries, k));
    }
    return string.finish();
}

StepStarts renderstepstarts(const StepBoundaries& boundaries, const Pattern& pattern) {
    StepStarts starts{};
    std::int64_t total = 0;
    int position = 1;
    int period = stringwalk::initialperiod(pattern);
    for (int k = 1; k <= stepcount; ++k) {
        starts[static_cast<std::size_t>(k - 1)] = static_cast<std::size_t>(total);
        const TStepRec& step = pattern.step(k);
        if (stepplays(step)) period = stringwalk::stepperiod(step);
        const std::int64_t counted = stringwalk::countedsamples(boundaries, k);
        total += counted;
        const std::int64_t first = stringwalk::untilwrap(position, period);
        if (counted < first) {
            position += static_cast<int>(counted);
            continue;
        }
        // After the first wrap the string wraps again every period - 1 counted samples.
        const std::int64_t rest = counted - first;
        total += 1 + rest / (period - 1);
        position = 2 + static_cast<int>(rest % (period - 1));
    }
    starts[stepcount] = static_cast<std::size_t>(total);
    return starts;
}

std::size_t rendersamplecount(const StepBoundaries& boundaries, const Pattern& pattern) {
    return renderstepstarts(boundaries, pattern)[stepcount];
}

} // namespace plectora
