#include "lv2/hostclock.h"

#include <algorithm>
#include <cmath>

namespace plectora::lv2 {

namespace {

// Positions that differ from the running timeline by less than this are the same place:
// hosts round their positions (JACK to 1/1920 of a beat).
constexpr double samebeat = 1.0 / 480.0;

double circulardistance(double a, double b, double period) {
    const double d = std::fmod(std::fabs(a - b), period);
    return std::min(d, period - d);
}

} // namespace

double HostClock::tempo() const {
    if (auditioning_ || hostbpm_ <= 0.0) return fallbackbpm_;
    return hostbpm_ * speed_;
}

double HostClock::beatat(std::int64_t frame) const {
    return anchorbeat_ + static_cast<double>(frame - anchorframe_) / framesperbeat() -
           static_cast<double>(barsdone_) * beatsperbar();
}

void HostClock::anchor(std::int64_t frame, double beat) {
    anchorframe_ = frame;
    anchorbeat_ = std::clamp(beat, 0.0, beatsperbar());
    barsdone_ = 0;
    barstart_ = frame - std::llround(anchorbeat_ * framesperbeat());
    placenextbar();
}

void HostClock::placenextbar() {
    const double beats = static_cast<double>(barsdone_ + 1) * beatsperbar() - anchorbeat_;
    nextbar_ = anchorframe_ + std::llround(beats * framesperbeat());
}

void HostClock::passbarline() {
    barstart_ = nextbar_;
    ++barsdone_;
    placenextbar();
}

void HostClock::position(std::int64_t frame, const HostPosition& p) {
    const bool wasrolling = rolling_ && !auditioning_;
    const double before = rolling_ ? beatat(frame) : stoppedbeat_;
    const double speed = p.speed.value_or(speed_);
    const double bpm = p.bpm.value_or(hostbpm_);
    const double beatsperbar = std::max(1.0, p.beatsperbar.value_or(beatsperbar_));
    const bool changed = speed != speed_ || bpm != hostbpm_ || beatsperbar != beatsperbar_;
    speed_ = speed;
    hostbpm_ = bpm;
    beatsperbar_ = beatsperbar;
    const bool rolls = speed_ > 0.0;
    if (!rolls) {
        stoppedbeat_ = p.barbeat.value_or(wasrolling ? before : stoppedbeat_);
        if (!auditioning_) rolling_ = false;
        return;
    }
    const double beat = p.barbeat.value_or(before);
    const bool relocated = !wasrolling || circulardistance(beat, before, beatsperbar_) > samebeat;
    auditioning_ = false;
    rolling_ = true;
    if (relocated) {
        anchor(frame, beat);
    } else if (changed) {
        // Same place, new tempo: the running bar keeps its start; its end moves.
        const std::int64_t start = barstart_;
        anchor(frame, before);
        barstart_ = start;
    }
}

void HostClock::setfallbacktempo(double bpm, std::int64_t frame) {
    if (bpm == fallbackbpm_) return;
    const bool follows = rolling_ && tempo() == fallbackbpm_;
    const double before = follows ? beatat(frame) : 0.0;
    const std::int64_t start = barstart_;
    fallbackbpm_ = bpm;
    if (follows) {
        anchor(frame, before);
        barstart_ = start;
    }
}

void HostClock::audition(std::int64_t frame) {
    if (rolling_ && !auditioning_) return;
    auditioning_ = true;
    rolling_ = true;
    anchor(frame, 0.0);
}

void HostClock::endaudition() {
    if (!auditioning_) return;
    auditioning_ = false;
    rolling_ = false;
}

} // namespace plectora::lv2
