#pragma once
// A transport for the plugin's tests: rolling from a bar's downbeat, and the host bars it
// played checked against plectora-render's output.
#include "lv2/expectedbars.h"
#include "lv2/lv2host.h"
#include <cstdint>
#include <string>

namespace plectora::testsupport {

inline constexpr std::uint64_t pluginseed = 1; // the seed of a new instance
inline constexpr double cdrate = 44100.0;
inline constexpr std::int64_t rollsat = 1024; // frames of a stopped transport before it rolls

// The transport rolls from bar 0's downbeat at rollsat, after a block that sets the
// pattern while it is stopped.
inline void startrolling(Lv2Host& host, const std::string& pattern, float bpm,
                         std::uint32_t block) {
    host.setpattern(pattern);
    host.position({0.0f, bpm, 0, 0.0f, 4.0f});
    host.runfor(rollsat, block);
    host.position({1.0f, bpm, 0, 0.0f, 4.0f});
}

// Host bars first to last of a transport rolling from from at bpm, each checked against
// the rendered pattern; the first frame that differs, or -1.
inline std::int64_t checkbars(const Lv2Host& host, const RenderedPattern& rendered,
                              std::int64_t from, double bpm, int first, int last,
                              double rate = cdrate) {
    for (int k = first; k <= last; ++k) {
        const std::int64_t start = from + barline(k, bpm, rate);
        const std::int64_t length = barline(k + 1, bpm, rate) - barline(k, bpm, rate);
        const std::int64_t at =
            firstdifference(host.output(), start, expectedbar(rendered, length));
        if (at >= 0) return at;
    }
    return -1;
}

} // namespace plectora::testsupport
