#pragma once
// Where the host's bars fall, in frames, from the time positions it sends now and then.
#include <cstdint>
#include <optional>

namespace plectora::lv2 {

// The host's numbers the clock follows; a number outside its range, or not finite, is ignored
// as if the host had left it out.
inline constexpr double minbpm = 1.0;
inline constexpr double maxbpm = 1000.0;
inline constexpr double maxspeed = 16.0;         // from -maxspeed; 0 or less is stopped
inline constexpr double minrollingspeed = 0.001; // slower counts as stopped
inline constexpr double minbeatsperbar = 1.0;
inline constexpr double maxbeatsperbar = 64.0;
// barBeat: from 0 to maxbeatsperbar, then held within the bar.

// The longest block a host runs: a tempo change is looked for this far back.
inline constexpr std::int64_t maxlatechange = 8192;

// One time:Position object; hosts leave out what has not changed.
struct HostPosition {
    std::optional<double> speed;
    std::optional<double> bpm;
    std::optional<double> beatsperbar;
    std::optional<double> barbeat; // beats since the bar's downbeat
};

// Leaves out the fields outside the ranges above; true when one was left out.
bool dropoutofrange(HostPosition& p);

// What a position did to the running bar.
enum class BarMove {
    none,      // the same bar, perhaps with a new end
    retimed,   // the new tempo holds from the running bar's downbeat
    relocated, // a bar begins somewhere else: a start, a jump
};

/// The host's transport as a timeline of bar lines. Between positions it runs on at the last
/// tempo; each bar line is rounded to the nearest frame from the last anchor, so that bars
/// never drift. With the host stopped, an audition rolls 4/4 bars at the fallback tempo.
class HostClock {
public:
    explicit HostClock(double rate) : rate_(rate) {}

    // The fields must be within the ranges above.
    BarMove position(std::int64_t frame, const HostPosition& p);
    // The pattern's tempo, used when the host sends none and for auditions.
    void setfallbacktempo(double bpm, std::int64_t frame);
    // A bar from step 1 here, unless the host rolls.
    BarMove audition(std::int64_t frame);
    void endaudition();

    bool rolling() const { return rolling_; }
    std::int64_t barstart() const { return barstart_; }
    std::int64_t nextbarline() const { return nextbar_; }
    // Moves to the bar that holds frame, which is at or after the next bar line.
    void passbarlines(std::int64_t frame);

    // What the bars should be rendered for: the host's tempo (while stopped, the tempo it
    // will roll at) and beats per bar, or 0 beats per minute for the pattern's own tempo.
    double rendertempo() const {
        return auditioning_ ? 0.0 : hostbpm_ * (speed_ > 0.0 ? speed_ : 1.0);
    }
    double beatsperbar() const { return auditioning_ ? 4.0 : beatsperbar_; }

private:
    double tempo() const;
    double framesperbeat() const { return 60.0 * rate_ / tempo(); }
    // Beats since the downbeat of the running bar at frame.
    double beatat(std::int64_t frame) const;
    // The frame of whole beat k of the running bar.
    std::int64_t beatframe(int k) const;
    void anchor(std::int64_t frame, double beat);
    void placenextbar();
    // p holds every field.
    BarMove newtempo(std::int64_t frame, const HostPosition& p, double before);

    double rate_;
    double speed_ = 0.0;
    double hostbpm_ = 0.0; // 0 until the host sends one
    double beatsperbar_ = 4.0;
    double fallbackbpm_ = 120.0;
    double stoppedbeat_ = 0.0;
    bool rolling_ = false;
    bool auditioning_ = false;
    std::int64_t anchorframe_ = 0;
    double anchorbeat_ = 0.0;
    std::int64_t barsdone_ = 0; // bar lines passed since the anchor
    std::int64_t barstart_ = 0;
    std::int64_t nextbar_ = 0;
};

} // namespace plectora::lv2
