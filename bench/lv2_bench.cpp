// The plugin's costs: its real-time calls per second of audio in the tests' lilv host (only
// the time inside them is counted, less what reading the clock around them costs; the host's
// own preparations stay outside), beside memcpy of as many frames from a bar in the same
// blocks, timed alike; and one bar rendered by the worker, with the conversion's distortion
// beside its time. scripts/bench-lv2.sh runs them alternated and pinned to one core.
#include "lv2/hostbar.h"
#include "lv2/lv2host.h"
#include "lv2/plugincases.h"
#include "lv2/resample.h"
#include "synth/excitation.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace plectora;
using clock_type = std::chrono::steady_clock;

struct AudioThreadTime {
    clock_type::time_point entered;
    clock_type::duration inside{};
    std::int64_t calls = 0;
};
AudioThreadTime audiotime;

void audiothread(bool enter) {
    if (enter) {
        audiotime.entered = clock_type::now();
    } else {
        audiotime.inside += clock_type::now() - audiotime.entered;
        ++audiotime.calls;
    }
}

// What one bracket costs with nothing inside it: at 64-frame blocks, 689 of them a second of
// audio would otherwise count as the plugin's time.
double emptybracketseconds() {
    constexpr int count = 200000;
    audiotime = {};
    for (int i = 0; i < count; ++i) {
        audiothread(true);
        audiothread(false);
    }
    return std::chrono::duration<double>(audiotime.inside).count() / count;
}

constexpr std::int64_t second = 44100;

// The tests' host with the transport rolling at 120 bpm from the downbeat.
struct RollingHost {
    testsupport::ScratchFolder folder;
    testsupport::Lv2Host host{44100.0, testsupport::WorkerMode::deferred};
    RollingHost() {
        host.keepoutput = false;
        host.setpattern(testsupport::writecase(folder, testsupport::patterncases[1]));
        host.position({1.0f, 120.0f, 0, 0.0f, 4.0f});
    }
};

// Each iteration plays one second of audio through runsecond, timed inside the plugin's
// real-time calls only.
template <class RunSecond>
void timeplugin(benchmark::State& state, testsupport::Lv2Host& host, RunSecond runsecond) {
    const double bracket = emptybracketseconds();
    host.audiothread = audiothread;
    double clockseconds = 0.0;
    for (auto _ : state) {
        audiotime = {};
        runsecond();
        const double clock = bracket * static_cast<double>(audiotime.calls);
        clockseconds += clock;
        state.SetIterationTime(std::chrono::duration<double>(audiotime.inside).count() - clock);
    }
    host.audiothread = nullptr;
    state.counters["audio_s"] = benchmark::Counter(static_cast<double>(state.iterations()));
    state.counters["clock_us"] = 1e6 * clockseconds / static_cast<double>(state.iterations());
}

// One second of audio a iteration.
void BM_PluginRunPerSecondOfAudio(benchmark::State& state) {
    const auto block = static_cast<std::uint32_t>(state.range(0));
    RollingHost rolling;
    rolling.host.run(block);
    timeplugin(state, rolling.host, [&] { rolling.host.runfor(second, block); });
}
BENCHMARK(BM_PluginRunPerSecondOfAudio)
    ->RangeMultiplier(2)
    ->Range(32, 4096)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same with the chord changing on every step, C, Am, F and G in turn, each a note-off of
// the last chord's notes and the new chord's note-ons at the step's frame; the bars in every
// key are there before the timing starts, as they are once a bar has been in force a moment.
void BM_PluginRunChordsEveryStep(benchmark::State& state) {
    const auto block = static_cast<std::uint32_t>(state.range(0));
    RollingHost rolling;
    testsupport::Lv2Host& host = rolling.host;
    static constexpr std::uint8_t chords[4][3] = {
        {48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};
    constexpr double stepframes = 44100.0 * 60.0 / 120.0 / 4.0;
    std::int64_t frame = 0, nextstep = 0, steps = 0;
    const auto runfor = [&](std::int64_t frames) {
        for (const std::int64_t end = frame + frames; frame < end; frame += block) {
            for (; nextstep < frame + block;
                 nextstep = std::llround(static_cast<double>(++steps) * stepframes)) {
                const auto at = static_cast<std::uint32_t>(nextstep - frame);
                for (const std::uint8_t key : chords[(steps + 3) % 4])
                    host.midi(0x80, key, 0, at);
                for (const std::uint8_t key : chords[steps % 4])
                    host.midi(0x90, key, 100, at);
            }
            host.run(block);
        }
    };
    runfor(2 * second);
    timeplugin(state, host, [&] { runfor(second); });
}
BENCHMARK(BM_PluginRunChordsEveryStep)
    ->RangeMultiplier(2)
    ->Range(32, 4096)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The peer: what the plugin's copying comes to at least, a second of audio copied in blocks
// from a bar at 120 bpm to the output, each block timed as the plugin's calls are.
void BM_MemcpyPerSecondOfAudio(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    std::vector<float> bar(88200);
    for (std::size_t i = 0; i < bar.size(); ++i)
        bar[i] = static_cast<float>(i % 97) / 97.0f;
    std::vector<float> out(block);
    const double bracket = emptybracketseconds();
    std::size_t at = 0;
    for (auto _ : state) {
        audiotime = {};
        for (std::int64_t done = 0; done < second; done += static_cast<std::int64_t>(block)) {
            const std::size_t count = std::min(block, static_cast<std::size_t>(second - done));
            audiothread(true);
            for (std::size_t copied = 0; copied < count;) {
                const std::size_t part = std::min(count - copied, bar.size() - at);
                std::memcpy(out.data() + copied, bar.data() + at, part * sizeof(float));
                copied += part;
                at = (at + part) % bar.size();
            }
            audiothread(false);
            benchmark::DoNotOptimize(out.data());
        }
        const double clock = bracket * static_cast<double>(audiotime.calls);
        state.SetIterationTime(std::chrono::duration<double>(audiotime.inside).count() - clock);
    }
}
BENCHMARK(BM_MemcpyPerSecondOfAudio)
    ->RangeMultiplier(2)
    ->Range(32, 4096)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The conversion from 44100 to rate of a sine at frequency, in dB below the sine: dist is what
// is left once the best-fitting sine of that frequency is taken out (distortion and noise);
// err is what differs from the exact sine at the output's rate (gain and timing too).
struct ConversionQuality {
    double dist = 0.0;
    double err = 0.0;
};

ConversionQuality conversionquality(double frequency, double rate) {
    constexpr double inrate = 44100.0, amplitude = 0.5;
    const auto sine = [&](double frames, double at) {
        return std::sin(2.0 * std::numbers::pi * frequency * frames / at);
    };
    std::vector<float> input(2 * 44100);
    for (std::size_t n = 0; n < input.size(); ++n)
        input[n] = static_cast<float>(amplitude * sine(static_cast<double>(n), inrate));
    const std::vector<float> output = lv2::resample(input, inrate, rate);
    // Away from both ends, where the filter sees the signal start and stop.
    const std::size_t first = output.size() / 8, last = output.size() - first;
    const auto phase = [&](std::size_t n) {
        return static_cast<double>(n) + 0.25 * rate / frequency;
    };
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (std::size_t n = first; n < last; ++n) {
        const double s = sine(static_cast<double>(n), rate), c = sine(phase(n), rate);
        ss += s * s, sc += s * c, cc += c * c, ys += output[n] * s, yc += output[n] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    double signal = 0, residual = 0, error = 0;
    for (std::size_t n = first; n < last; ++n) {
        const double s = sine(static_cast<double>(n), rate), fit = a * s + b * sine(phase(n), rate);
        signal += amplitude * amplitude * s * s;
        residual += (output[n] - fit) * (output[n] - fit);
        error += (output[n] - amplitude * s) * (output[n] - amplitude * s);
    }
    return {10.0 * std::log10(residual / signal), 10.0 * std::log10(error / signal)};
}

LoadedBar benchbar() {
    Pattern pattern;
    defaultpattern(pattern);
    for (int k = 1; k <= stepcount; ++k) {
        pattern.step(k).note = static_cast<std::uint16_t>(39 + (k * 7) % 36);
        pattern.step(k).level = levelon;
    }
    return loadbar(pattern, {0, 120, 20, 0, 0, 1, 0});
}

SampleBuffer benchburst() {
    Random random(1);
    return drawexcitation(random);
}

// The worker's render of one bar for the host, at 44100 Hz and converted to 48000 Hz and to
// the highest rate the plugin runs at.
void BM_WorkerBarRender(benchmark::State& state) {
    const LoadedBar bar = benchbar();
    const SampleBuffer pluckbuf = benchburst();
    const auto rate = static_cast<double>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(lv2::renderhostbar(bar, pluckbuf, {120.0, 4.0, 1, {}}, rate));
    if (rate == 44100.0) return;
    for (const int khz : {1, 10, 19}) {
        const ConversionQuality quality = conversionquality(1000.0 * khz, rate);
        const std::string at = std::to_string(khz) + "k_dB";
        state.counters["dist_" + at] = quality.dist;
        state.counters["err_" + at] = quality.err;
    }
}
BENCHMARK(BM_WorkerBarRender)->Arg(44100)->Arg(48000)->Arg(768000)->Unit(benchmark::kMillisecond);

// A chord's bar, the riff moved into A minor, beside the bar itself above; and what the first
// chord of an instance asks of the worker, the bar in all 23 other keys.
void BM_WorkerChordRender(benchmark::State& state) {
    const LoadedBar bar = benchbar();
    const SampleBuffer pluckbuf = benchburst();
    const auto rate = static_cast<double>(state.range(0));
    const auto keys = static_cast<std::size_t>(state.range(1));
    for (auto _ : state)
        for (std::size_t k = 0; k < keys; ++k)
            benchmark::DoNotOptimize(lv2::renderhostbar(bar, pluckbuf, {120.0, 4.0, 1, {}}, rate,
                                                        keys == 1 ? Key{9, true} : keyat(k)));
}
BENCHMARK(BM_WorkerChordRender)->Args({48000, 1})->Args({48000, 23})->Unit(benchmark::kMillisecond);

} // namespace
