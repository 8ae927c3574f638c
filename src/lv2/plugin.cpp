/*
 * Splits each audio block at the host's events and plays the stretches between them, so a
 * transport move, note or editor message takes effect at its own frame. Within a stretch, play()
 * cuts again at bar lines, chord changes and the point where the pattern file is read again, then
 * copies frames from a finished bar. Work that may wait or allocate goes through schedule(), which
 * packs a header and the job's bytes into one message for the host's worker. frame_ counts the
 * frames of past blocks, and bar positions and changes are measured on that count.
 */
#include "lv2/plugin.h"

#include "lv2/hostposition.h"
#include "lv2/notemessage.h"
#include "lv2protocol/atomreader.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <lv2/core/lv2_util.h>
#include <lv2/urid/urid.h>
#include <stdexcept>

namespace plectora::lv2 {

namespace {

const LV2_URID_Map& requiredmap(const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(lv2_features_data(features, LV2_URID__map));
    if (!map) throw std::runtime_error("host lacks urid:map");
    return *map;
}

} // namespace

// The members are set up in the order the header declares them: map_ comes before log_ and uris_,
// which both need it, and requiredmap() throws before either could get a null map.
Plugin::Plugin(double rate, const LV2_Feature* const* features)
    : rate_(rate), map_(&requiredmap(features)), log_(features, map_),
      schedule_(static_cast<const LV2_Worker_Schedule*>(
          lv2_features_data(features, LV2_WORKER__schedule))),
      uris_(*map_), level_(rate), clock_(rate) {
    if (!schedule_) throw std::runtime_error("host lacks work:schedule");
    if (!(std::isfinite(rate) && rate >= minrate && rate <= maxrate)) {
        log_.error("Plectora: the sample rate %g Hz is outside %g to %g Hz\n", rate, minrate,
                   maxrate);
        throw std::runtime_error("unusable sample rate");
    }
}

// The store frees every bar still there, also those in work the host dropped.
Plugin::~Plugin() = default;

void Plugin::connect(Port port, void* data) {
    switch (port) {
    case Port::control:
        control_ = static_cast<const LV2_Atom_Sequence*>(data);
        break;
    case Port::notify:
        notify_ = static_cast<LV2_Atom_Sequence*>(data);
        break;
    case Port::out:
        out_ = static_cast<float*>(data);
        break;
    case Port::level:
        controlports_.level = static_cast<const float*>(data);
        break;
    case Port::follow:
        controlports_.follow = static_cast<const float*>(data);
        break;
    case Port::change:
        controlports_.change = static_cast<const float*>(data);
        break;
    case Port::latch:
        controlports_.latch = static_cast<const float*>(data);
        break;
    case Port::key:
        controlports_.key = static_cast<const float*>(data);
        break;
    case Port::midiout:
        midiout_ = static_cast<LV2_Atom_Sequence*>(data);
        break;
    }
}

void Plugin::run(std::uint32_t frames) {
    // Both output sequences are begun before anything can write to them. Controls are taken before
    // the events, so an event at frame 0 already meets this block's settings.
    notifyout_.begin(notify_, uris_);
    notesout_.begin(midiout_, uris_, frame_);
    if (controlports_.changed()) takecontrols(controlports_.read());
    if (chordscheck_) keepchord();
    if (announce_) {
        announce_ = false;
        replypath();
        replybytes();
    }
    bars_.offerretired();
    std::uint32_t done = 0;
    if (control_ &&
        !protocol::eachevent(*control_, uris_.atom_Sequence, [&](const LV2_Atom_Event& event) {
            // Event times are held between the frames already played and the block's end, so
            // play() never goes backwards. With 256 frames, an event at 10 that follows one at 64
            // is handled at 64, and one at 300 is handled at 256.
            const auto at = static_cast<std::uint32_t>(
                std::clamp<std::int64_t>(event.time.frames, done, frames));
            play(done, at);
            done = at;
            handle(event, frame_ + at);
        }))
        ignore(malformed);
    // Plays what is left after the last event, or the whole block when there was none; a malformed
    // sequence still gets its remaining frames.
    play(done, frames);
    if (out_) level_.apply(out_, frames);
    // Moved on only after every stretch is played, since play() and handle() add block offsets to
    // the count at the block's start.
    frame_ += frames;
    notifyeditor();
}

// Told by the worker, once for each kind, since the log may not be called here.
void Plugin::ignore(Ignored what) {
    // Each kind is one bit: after malformed (1) and badpath (4) told_ is 5, and a second badpath
    // stops here.
    if (told_ & what) return;
    told_ |= what;
    schedule(Job::tell, nullptr, what);
}

void Plugin::handle(const LV2_Atom_Event& event, std::int64_t frame) {
    if (event.body.type == uris_.midi_Event) {
        handlemidi(reinterpret_cast<const std::uint8_t*>(&event.body + 1), event.body.size, frame);
        return;
    }
    if (event.body.type != uris_.atom_Object) return;
    const auto& object = reinterpret_cast<const LV2_Atom_Object&>(event.body);
    // The size is checked before otype is read, because a shorter atom ends before that field.
    if (object.atom.size < sizeof(LV2_Atom_Object_Body)) {
        ignore(malformed);
        return;
    }
    if (object.body.otype == uris_.time_Position)
        handleposition(object, frame);
    else
        handlepatch(object, frame);
}

void Plugin::handleposition(const LV2_Atom_Object& object, std::int64_t frame) {
    HostPosition position;
    if (!readposition(uris_, object, position)) ignore(malformed);
    if (dropoutofrange(position)) ignore(outofrange);
    // Read before clock_.position() moves the clock, as followclock() has to pass on both the old
    // and the new rolling state.
    const bool rolled = clock_.rolling();
    followclock(frame, clock_.position(frame, position), rolled);
}

void Plugin::handlemidi(const std::uint8_t* message, std::uint32_t size, std::int64_t frame) {
    const NoteMessage note = readnote(message, size);
    // The held notes are updated first and the change is scheduled last, so that it is placed by
    // the clock as audition() leaves it.
    const bool chordmoved = held_.midi(note);
    audition(note.kind == NoteMessage::press,
             note.kind == NoteMessage::release || note.kind == NoteMessage::releaseall, frame);
    if (chordmoved) schedulechange(frame);
}

// While stopped a note-on plays the bar from step 1 at its frame, until its note-off.
void Plugin::audition(bool start, bool end, std::int64_t frame) {
    const bool rolled = clock_.rolling();
    BarMove move = BarMove::none;
    if (start)
        move = clock_.audition(frame);
    else if (end)
        clock_.endaudition();
    followclock(frame, move, rolled);
}

void Plugin::followclock(std::int64_t frame, BarMove move, bool rolledbefore) {
    bars_.clockmoved(
        {frame, move, rolledbefore, clock_.rolling(), clock_.rendertempo(), clock_.beatsperbar()},
        pathsize_ > 0);
    // The places a change may fall move with the clock.
    if (changedue_) schedulechange(frame);
}

void Plugin::handlepatch(const LV2_Atom_Object& object, std::int64_t frame) {
    if (object.body.otype == uris_.patch_Get) {
        replypath();
        replybytes();
        return;
    }
    if (object.body.otype != uris_.patch_Set) return;
    const std::optional<protocol::PatchSet> set = protocol::patchset(uris_, object);
    if (!set) {
        ignore(malformed);
        return;
    }
    if (set->property == uris_.patternbytes) {
        setbytes(set->value);
        return;
    }
    if (set->property == uris_.preview) {
        setpreview(set->value);
        return;
    }
    if (set->property == uris_.audition) {
        // The editor's Play bar: the bar as it stands, in the chord in force.
        const std::optional<std::int32_t> on = protocol::integer(uris_, set->value);
        // Nonzero starts and zero ends the audition; a value that is not an integer does neither.
        if (on) audition(*on != 0, *on == 0, frame);
        return;
    }
    if (set->property != uris_.pattern || !set->value) return;
    // As the state's path is taken: the text before its NUL, which lies within the atom.
    const std::optional<std::string_view> text = protocol::path(uris_, set->value);
    if (!text || text->empty() || text->size() > maxpath) {
        ignore(badpath);
        return;
    }
    // The text still lies in the host's atom, so it is copied, without its NUL, before the job is
    // asked for: payload() reads path_ and pathsize_. The limit checked above also keeps the path
    // within message_.
    pathsize_ = static_cast<std::uint32_t>(text->size());
    std::memcpy(path_.data(), text->data(), pathsize_);
    requestrender(Job::setpath);
    replypath();
}

void Plugin::replypath() {
    // Only marks the path as due; notifyeditor() sends it at the end of the block. With no path
    // there is nothing to send.
    pathdue_ = pathsize_ > 0;
}

void Plugin::play(std::uint32_t from, std::uint32_t to) {
    if (!out_) return;
    while (from < to) {
        if (!clock_.rolling()) {
            notesout_.silence(frame_ + from);
            playpreview(from, to);
            return;
        }
        const std::int64_t frame = frame_ + from;
        // A bar line is passed before any frame at or after it is copied. The loop then starts
        // over with the new bar's limits, which relies on passbarlines() moving the next line
        // beyond this frame.
        if (clock_.nextbarline() <= frame) {
            barline(frame);
            continue;
        }
        // Tried before the copy, so that a new chord sounds from this very frame.
        if (changedue_ && changeat_ <= frame) trychange(frame);
        // The start of the bar's last quarter: for a bar from 0 to 88200 this is 88200 - 22050 =
        // 66150.
        const std::int64_t checkline =
            clock_.nextbarline() - (clock_.nextbarline() - clock_.barstart()) / 4;
        if (checkline <= frame && bars_.rereaddue() && pathsize_ > 0) schedule(Job::refresh);
        std::int64_t until = bars_.reread() ? clock_.nextbarline() : checkline;
        if (changedue_) until = std::min(until, changeat_);
        // until is on the running count and stop within the block. With frame_ 66000, 256 frames
        // to play and until 66150, stop is 150, and the next turn begins exactly at the check
        // line.
        const auto stop = static_cast<std::uint32_t>(std::min<std::int64_t>(to, until - frame_));
        copybar(frame - clock_.barstart(), out_ + from, stop - from);
        notesout_.play(sounding(), clock_.barstart(), frame, frame_ + stop);
        from = stop;
    }
}

// count frames of the bar in force from its frame first; silence where it has none.
void Plugin::copybar(std::int64_t first, float* out, std::uint32_t count) const {
    const HostBar* bar = sounding();
    const std::int64_t size = bar ? static_cast<std::int64_t>(bar->frames.size()) : 0;
    // Both ends are clamped to the bar. For a bar of 1000 frames, first 900 and count 256 give lo
    // 900 and hi 1000: 100 frames are copied and 156 zeroed. First -10 and count 64 give 10 zeros,
    // then 54 frames. Without a bar size is 0 and everything is silence.
    const std::int64_t lo = std::clamp<std::int64_t>(first, 0, size);
    const std::int64_t hi = std::clamp<std::int64_t>(first + count, 0, size);
    const std::int64_t leading = hi > lo ? lo - first : count;
    std::fill(out, out + leading, 0.0f);
    if (hi <= lo) return;
    std::copy(bar->frames.data() + lo, bar->frames.data() + hi, out + leading);
    std::fill(out + leading + (hi - lo), out + count, 0.0f);
}

void Plugin::barline(std::int64_t frame) {
    // The clock goes first, so that the bar schedule and the chord change both see the new bar's
    // start.
    clock_.passbarlines(frame);
    bars_.barline(frame);
    // A bar of another own key gives notes without a third another chord.
    schedulechange(frame);
}

void Plugin::requestrender(Job job) {
    // Recorded before schedule(), which copies bars_.requested() into the job's header.
    bars_.request(clock_.rendertempo(), clock_.beatsperbar());
    schedule(job);
}

void Plugin::askrender() {
    schedule(Job::render);
}

bool Plugin::schedule(Job job, HostBar* bar, std::uint32_t ignored) {
    const bool renders = rule(job)->renders;
    const std::span<const std::uint8_t> data = payload(rule(job)->payload);
    // Published before the host may run the job inside schedule_work().
    if (renders) newestrender_.store(++renders_, std::memory_order_release);
    // A chords job belongs to a bar already rendered, so its request and own key come from that
    // bar and not from the newest request. chordsfor_ must be set before the job is scheduled.
    const bool forbar = job == Job::chords;
    const WorkHeader header{job,
                            forbar ? chordsfor_->request : bars_.requested(),
                            renders_,
                            bar,
                            static_cast<std::uint32_t>(data.size()),
                            ignored,
                            controls_.follow,
                            forbar ? chordsfor_->ownkey : std::nullopt};
    std::memcpy(message_.data(), &header, sizeof header);
    std::copy(data.begin(), data.end(), message_.begin() + sizeof header);
    const auto size = static_cast<std::uint32_t>(sizeof header + header.payload);
    const bool taken =
        schedule_->schedule_work(schedule_->handle, size, message_.data()) == LV2_WORKER_SUCCESS;
    // A job the host refused leaves the one before it the newest.
    if (!taken && renders) newestrender_.store(--renders_, std::memory_order_release);
    return taken;
}

// The spans point into members or into the bar of chordsfor_; schedule() copies them into message_
// at once. The path goes without a NUL, its length being in the header.
std::span<const std::uint8_t> Plugin::payload(Payload kind) const {
    switch (kind) {
    case Payload::path:
        return {reinterpret_cast<const std::uint8_t*>(path_.data()), pathsize_};
    case Payload::bytes:
        return editbytes_;
    case Payload::preview:
        return previewrequest_;
    case Payload::chordbytes:
        return chordsfor_->bytes;
    case Payload::none:
        break;
    }
    return {};
}

void Plugin::swapped(const HostBar& bar, std::int64_t frame) {
    // Acted on when the next block begins, where run() calls keepchord().
    chordscheck_ = true;
    clock_.setfallbacktempo(bar.patterntempo, frame);
}

bool Plugin::release(HostBar* first) {
    // Nothing is freed on this thread; the result tells the bar schedule whether the host took the
    // job.
    return schedule(Job::release, first);
}

} // namespace plectora::lv2
