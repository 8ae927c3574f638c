// The plugin's costs: run() per second of audio in a lilv host (only the time inside the
// plugin's real-time calls is counted), and one bar rendered by the worker.
#include "lv2/hostbar.h"
#include "lv2/lv2host.h"
#include "lv2/plugincases.h"
#include "synth/excitation.h"
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace plectora;
using clock_type = std::chrono::steady_clock;

clock_type::time_point entered;
clock_type::duration inside{};

void audiothread(bool enter) {
    if (enter)
        entered = clock_type::now();
    else
        inside += clock_type::now() - entered;
}

// One second of audio a iteration, the transport rolling at 120 bpm.
void BM_PluginRunPerSecondOfAudio(benchmark::State& state) {
    const auto block = static_cast<std::uint32_t>(state.range(0));
    testsupport::ScratchFolder folder;
    const std::string path = testsupport::writecase(folder, testsupport::patterncases[1]);
    testsupport::Lv2Host host(44100.0, testsupport::WorkerMode::deferred);
    host.keepoutput = false;
    host.setpattern(path);
    host.position({1.0f, 120.0f, 0, 0.0f, 4.0f});
    host.run(block);
    host.audiothread = audiothread;
    for (auto _ : state) {
        inside = {};
        host.runfor(44100, block);
        state.SetIterationTime(std::chrono::duration<double>(inside).count());
    }
    state.counters["audio_s"] = benchmark::Counter(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PluginRunPerSecondOfAudio)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The worker's render of one bar for the host, at 44100 Hz and converted to 48000 Hz.
void BM_WorkerBarRender(benchmark::State& state) {
    Pattern pattern;
    defaultpattern(pattern);
    for (int k = 1; k <= stepcount; ++k) {
        pattern.step(k).note = static_cast<std::uint16_t>(39 + (k * 7) % 36);
        pattern.step(k).level = levelon;
    }
    const LoadedBar bar = loadbar(pattern, {0, 120, 20, 0, 0, 1, 0});
    Random random(1);
    const SampleBuffer pluckbuf = drawexcitation(random);
    const auto rate = static_cast<double>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(lv2::renderhostbar(bar, pluckbuf, {120.0, 4.0, 1}, rate));
}
BENCHMARK(BM_WorkerBarRender)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

} // namespace
