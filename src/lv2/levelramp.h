#pragma once
// The output level: a gain that moves to each new level in a straight line over 20 ms, so that
// an automated level makes no click; at 0 dB, and not moving, the frames are left untouched.
#include <cstdint>

namespace plectora::lv2 {

class LevelRamp {
public:
    explicit LevelRamp(double rate);

    // The level to move to from here, in dB.
    void target(float db);
    // Scales count frames at out; called once for each stretch of a block, in order.
    void apply(float* out, std::uint32_t count) {
        if (left_ > 0 || gain_ != 1.0f) scale(out, count); // at 0 dB, at rest: nothing to do
    }

private:
    void scale(float* out, std::uint32_t count);

    const std::uint32_t rampframes_;
    float gain_ = 1.0f;
    float targetgain_ = 1.0f;
    float targetdb_ = 0.0f;
    float stepgain_ = 0.0f;  // the change each frame while moving
    std::uint32_t left_ = 0; // the frames the move has still to go
};

} // namespace plectora::lv2
