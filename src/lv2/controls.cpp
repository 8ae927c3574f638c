/*
 * Turns the raw floats on the control ports into one Controls value. An unconnected port or a
 * non-finite number yields nothing, and the default stands in.
 */
#include "lv2/controls.h"

#include <algorithm>
#include <cmath>

namespace plectora::lv2 {

namespace {

std::optional<float> value(const float* port) {
    if (!port || !std::isfinite(*port)) return std::nullopt;
    return *port;
}

bool toggled(const float* port, bool fallback) {
    const std::optional<float> v = value(port);
    // Exactly 0.5 counts as off.
    return v ? *v > 0.5f : fallback;
}

// An enumeration's index, 0 to last, rounded to the nearest.
int choice(const float* port, int last) {
    const std::optional<float> v = value(port);
    // Clamped before rounding, so that a huge float cannot overflow the integer: with last 2, 1.6
    // and 7 both give 2, and -3 gives 0.
    return v ? static_cast<int>(std::lround(std::clamp(*v, 0.0f, static_cast<float>(last)))) : 0;
}

} // namespace

Controls ControlPorts::read() const {
    Controls controls;
    controls.leveldb = std::clamp(value(level).value_or(0.0f), minleveldb, maxleveldb);
    controls.follow = toggled(follow, true);
    controls.change = static_cast<ChangeAt>(choice(change, 2));
    controls.latch = toggled(latch, true);
    // 0 is Auto, then each key by its number.
    if (const int k = choice(key, static_cast<int>(keycount)); k > 0)
        controls.key = keyat(static_cast<std::size_t>(k - 1));
    return controls;
}

} // namespace plectora::lv2
