#include "lv2/hostclock.h"

#include <algorithm>
#include <cmath>

namespace plectora::lv2 {

namespace {

// Positions that differ from the running timeline by less than this are the same place:
// hosts round their positions (JACK and Ardour to 1/1920 of a beat).
constexpr double samebeat = 1.0 / 480.0;
// How far a host's rounded beat may lie from the exact one.
constexpr double hosttick = 1.0 / 1920.0;

double circulardistance(double a, double b, double period) {
    const double d = std::fmod(std::fabs(a - b), period);
    return std::min(d, period - d);
}

void keepwithin(std::optional<double>& value, double lowest, double highest) {
    if (value && !(std::isfinite(*value) && *value >= lowest && *value <= highest)) value.reset();
}

} // namespace

bool dropoutofrange(HostPosition& p) {
    const HostPosition given = p;
    keepwithin(p.speed, -maxspeed, maxspeed);
    keepwithin(p.bpm, minbpm, maxbpm);
    keepwithin(p.beatsperbar, minbeatsperbar, maxbeatsperbar);
    keepwithin(p.barbeat, 0.0, maxbeatsperbar);
    return p.speed.has_value() != given.speed.has_value() ||
           p.bpm.has_value() != given.bpm.has_value() ||
           p.beatsperbar.has_value() != given.beatsperbar.has_value() ||
           p.barbeat.has_value() != given.barbeat.has_value();
}

double HostClock::tempo() const {
    if (auditioning_ || hostbpm_ <= 0.0) return fallbackbpm_;
    return hostbpm_ * speed_;
}

double HostClock::beatat(std::int64_t frame) const {
    return anchorbeat_ + static_cast<double>(frame - anchorframe_) / framesperbeat() -
           static_cast<double>(barsdone_) * beatsperbar();
}

std::int64_t HostClock::beatframe(int k) const {
    if (k == 0) return barstart_;
    const double beats = static_cast<double>(barsdone_) * beatsperbar() + k - anchorbeat_;
    return anchorframe_ + std::llround(beats * framesperbeat());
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

void HostClock::passbarlines(std::int64_t frame) {
    // Bars are at least 30 frames long (the ranges above at 8000 Hz), so the estimate is
    // at most a bar short.
    const double beats = anchorbeat_ + static_cast<double>(frame - anchorframe_) / framesperbeat();
    barsdone_ =
        std::max(barsdone_ + 1, static_cast<std::int64_t>(std::floor(beats / beatsperbar())));
    placenextbar();
    for (int i = 0; i < 2 && nextbar_ <= frame; ++i) {
        ++barsdone_;
        placenextbar();
    }
    const double done = static_cast<double>(barsdone_) * beatsperbar() - anchorbeat_;
    barstart_ = anchorframe_ + std::llround(done * framesperbeat());
}

BarMove HostClock::position(std::int64_t frame, const HostPosition& p) {
    const bool wasrolling = rolling_ && !auditioning_;
    const double before = rolling_ ? beatat(frame) : stoppedbeat_;
    const double speed = p.speed.value_or(speed_);
    const double bpm = p.bpm.value_or(hostbpm_);
    const double beatsperbar = p.beatsperbar.value_or(beatsperbar_);
    const bool changed = speed != speed_ || bpm != hostbpm_ || beatsperbar != beatsperbar_;
    if (speed < minrollingspeed) {
        speed_ = speed;
        hostbpm_ = bpm;
        beatsperbar_ = beatsperbar;
        stoppedbeat_ = p.barbeat.value_or(wasrolling ? before : stoppedbeat_);
        if (!auditioning_) rolling_ = false;
        return BarMove::none;
    }
    const double beat = p.barbeat.value_or(before);
    if (!wasrolling || !changed) {
        speed_ = speed;
        hostbpm_ = bpm;
        beatsperbar_ = beatsperbar;
        auditioning_ = false;
        rolling_ = true;
        if (wasrolling && circulardistance(beat, before, beatsperbar_) <= samebeat)
            return BarMove::none;
        anchor(frame, beat);
        return BarMove::relocated;
    }
    return newtempo(frame, {speed, bpm, beatsperbar, beat}, before);
}

// The host may tell of a new tempo a block after it took effect, with its beat rounded: the
// change is put on the latest whole beat of the running bar (at most maxlatechange frames
// back) from which the new tempo reaches the host's beat; else here, when the host's beat is
// the clock's. The bar keeps its start; the next bar line is where the new tempo puts it.
BarMove HostClock::newtempo(std::int64_t frame, const HostPosition& p, double before) {
    const double oldperbeat = framesperbeat();
    // The running bar's whole beats, latest first, at the old tempo.
    std::int64_t beatframes[static_cast<int>(maxbeatsperbar) + 1];
    const int last =
        std::clamp(static_cast<int>(std::floor(before)), 0, static_cast<int>(maxbeatsperbar));
    for (int k = 0; k <= last; ++k)
        beatframes[k] = beatframe(k);
    const std::int64_t oldanchor = barsdone_ > 0 ? barstart_ : anchorframe_;
    speed_ = *p.speed;
    hostbpm_ = *p.bpm;
    beatsperbar_ = *p.beatsperbar;
    const double hostbeat = *p.barbeat;
    const double perbeat = framesperbeat();
    const std::int64_t start = barstart_;
    const auto keepstart = [&](std::int64_t at, double beat) {
        anchor(at, beat);
        barstart_ = start;
    };
    for (int k = last; k >= 0; --k) {
        const std::int64_t at = beatframes[k];
        if (at > frame) continue;
        if (frame - at > maxlatechange) break;
        if (k > 0 && at < oldanchor) continue;
        const double expected = k + static_cast<double>(frame - at) / perbeat;
        if (circulardistance(expected, hostbeat, beatsperbar_) <= hosttick) {
            keepstart(at, k);
            return k == 0 && at < frame ? BarMove::retimed : BarMove::none;
        }
    }
    const double distance = circulardistance(hostbeat, before, beatsperbar_);
    if (distance <= samebeat) {
        keepstart(frame, before);
        return BarMove::none;
    }
    // Somewhere in the last block, off the beat: the host's beat is the best there is.
    const double drift =
        static_cast<double>(maxlatechange) * std::fabs(1.0 / perbeat - 1.0 / oldperbeat);
    if (distance <= samebeat + drift) {
        keepstart(frame, hostbeat);
        return BarMove::none;
    }
    anchor(frame, hostbeat);
    return BarMove::relocated;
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

BarMove HostClock::audition(std::int64_t frame) {
    if (rolling_ && !auditioning_) return BarMove::none;
    auditioning_ = true;
    rolling_ = true;
    anchor(frame, 0.0);
    return BarMove::relocated;
}

void HostClock::endaudition() {
    if (!auditioning_) return;
    auditioning_ = false;
    rolling_ = false;
}

} // namespace plectora::lv2
