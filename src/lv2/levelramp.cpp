#include "lv2/levelramp.h"

#include <cmath>

namespace plectora::lv2 {

namespace {

constexpr double rampseconds = 0.020;

// At least one frame; a rate the plugin refuses (it is checked after the members are made)
// gives that one too.
std::uint32_t rampframes(double rate) {
    const double frames = rate * rampseconds;
    return frames >= 1.0 && frames < 1e9 ? static_cast<std::uint32_t>(frames) : 1;
}

} // namespace

LevelRamp::LevelRamp(double rate) : rampframes_(rampframes(rate)) {}

void LevelRamp::target(float db) {
    if (db == targetdb_) return;
    targetdb_ = db;
    targetgain_ = db == 0.0f ? 1.0f : static_cast<float>(std::pow(10.0, db / 20.0));
    left_ = rampframes_;
    stepgain_ = (targetgain_ - gain_) / static_cast<float>(rampframes_);
}

void LevelRamp::scale(float* out, std::uint32_t count) {
    std::uint32_t k = 0;
    for (; k < count && left_ > 0; ++k, --left_) {
        gain_ += stepgain_;
        out[k] *= gain_;
    }
    // The last step lands on the level itself, whatever the sums rounded to.
    if (left_ == 0) gain_ = targetgain_;
    if (gain_ == 1.0f) return;
    for (; k < count; ++k)
        out[k] *= gain_;
}

} // namespace plectora::lv2
