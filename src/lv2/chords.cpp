// Following the chord held on the MIDI input: the chord read from the notes takes effect on
// the next step, beat or bar line the change control names, once the worker has the bar in
// that chord; from that frame the moved bar plays at the same place in the bar.
#include "lv2/plugin.h"

#include <limits>

namespace plectora::lv2 {

void Plugin::takecontrols(const Controls& controls) {
    level_.target(controls.leveldb);
    if (controls == controls_) return;
    const Controls before = controls_;
    controls_ = controls;
    if (controls.latch != before.latch) held_.setlatch(controls.latch);
    if (bars_.setkey(controls.key)) requestrender(Job::render);
    chordscheck_ = true; // following may have been switched on
    schedulechange(frame_);
}

// The bars in force and waiting are asked for their other keys (once; again where the host
// refused). One without the chord in force (restored from a session, which renders it in its
// own key alone) plays in its own key until they come, and the chord then falls on a step.
void Plugin::keepchord() {
    chordscheck_ = false;
    askchords(bars_.mutablecurrent());
    askchords(bars_.mutablepending());
    const HostBar* bar = bars_.current();
    if (!bar || haschord(*bar, chord_)) return;
    chord_ = std::nullopt;
    schedulechange(frame_);
}

std::optional<Key> Plugin::wantedchord() const {
    if (!controls_.follow) return std::nullopt;
    const HostBar* bar = bars_.current();
    return held_.chord(bar && bar->ownkey ? *bar->ownkey : Key{});
}

void Plugin::schedulechange(std::int64_t frame) {
    const std::optional<Key> wanted = wantedchord();
    changedue_ = wanted != chord_;
    if (!changedue_) return;
    if (clock_.rolling())
        changeat_ = nextchange(frame);
    else
        trychange(frame);
}

void Plugin::trychange(std::int64_t frame) {
    const std::optional<Key> wanted = wantedchord();
    const HostBar* bar = bars_.current();
    // With no bar yet the change waits for one, to fall on its step once the bar has the key.
    if (wanted == chord_ || (bar && haschord(*bar, wanted))) {
        chord_ = wanted;
        changedue_ = false;
        return;
    }
    // Not rendered yet: tried again at each place a change may fall, until it is.
    changeat_ = clock_.rolling() ? nextchange(frame + 1) : std::numeric_limits<std::int64_t>::max();
}

// The first step start, beat or bar line at or after frame in the running bar, else the next
// bar line. Step 1 starts on the bar line itself.
std::int64_t Plugin::nextchange(std::int64_t frame) const {
    const HostBar* bar = bars_.current();
    const std::size_t every = !bar || controls_.change == ChangeAt::bar ? stepcount
                              : controls_.change == ChangeAt::beat      ? 4
                                                                        : 1;
    const std::int64_t line = clock_.nextbarline();
    for (std::size_t k = 0; k < stepcount; k += every) {
        const std::int64_t at = clock_.barstart() + (k == 0 ? 0 : bar->stepstarts[k]);
        if (at >= frame && at < line) return at;
    }
    return line;
}

// While following, every bar comes in every key, so that a chord is there before it is needed:
// a render brings them with the bar, and a bar that came without them (restored, or rendered
// before following was switched on) asks for them once.
void Plugin::askchords(HostBar* bar) {
    if (!bar || bar->preview || bar->chordsasked || !bar->ownkey || !controls_.follow) return;
    for (const HostBar* moved : bar->chords)
        if (moved) return;
    chordsfor_ = bar;
    bar->chordsasked = schedule(Job::chords, bar);
    if (!bar->chordsasked) chordscheck_ = true; // the host refused: asked again next block
}

const HostBar* Plugin::sounding() const {
    const HostBar* bar = bars_.current();
    return bar ? &inchord(*bar, chord_) : nullptr;
}

} // namespace plectora::lv2
