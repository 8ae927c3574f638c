#include "lv2/plugin.h"

#include "lv2protocol/atomreader.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <lv2/core/lv2_util.h>
#include <lv2/midi/midi.h>
#include <lv2/urid/urid.h>
#include <stdexcept>

namespace plectora::lv2 {

namespace {

const LV2_URID_Map& requiredmap(const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(lv2_features_data(features, LV2_URID__map));
    if (!map) throw std::runtime_error("host lacks urid:map");
    return *map;
}

bool samekey(const BarRequest& a, const BarRequest& b) {
    return a.bpm == b.bpm && a.beatsperbar == b.beatsperbar;
}

} // namespace

Plugin::Plugin(double rate, const LV2_Feature* const* features)
    : rate_(rate), map_(&requiredmap(features)), log_(features, map_),
      schedule_(static_cast<const LV2_Worker_Schedule*>(
          lv2_features_data(features, LV2_WORKER__schedule))),
      uris_(*map_), clock_(rate) {
    if (!schedule_) throw std::runtime_error("host lacks work:schedule");
    if (!(std::isfinite(rate) && rate >= minrate && rate <= maxrate)) {
        log_.error("Plectora: the sample rate %g Hz is outside %g to %g Hz\n", rate, minrate,
                   maxrate);
        throw std::runtime_error("unusable sample rate");
    }
}

Plugin::~Plugin() {
    delete current_;
    delete pending_;
    delete preview_;
}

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
    }
}

void Plugin::run(std::uint32_t frames) {
    notifyout_.begin(notify_, uris_);
    if (announce_) {
        announce_ = false;
        replypath();
        replybytes();
    }
    std::uint32_t done = 0;
    if (control_ &&
        !protocol::eachevent(*control_, uris_.atom_Sequence, [&](const LV2_Atom_Event& event) {
            const auto at = static_cast<std::uint32_t>(
                std::clamp<std::int64_t>(event.time.frames, done, frames));
            play(done, at);
            done = at;
            handle(event, frame_ + at);
        }))
        ignore(malformed);
    play(done, frames);
    frame_ += frames;
    notifyeditor();
}

// Told by the worker, once for each kind, since the log may not be called here.
void Plugin::ignore(Ignored what) {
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
    if (object.atom.size < sizeof(LV2_Atom_Object_Body)) {
        ignore(malformed);
        return;
    }
    if (object.body.otype == uris_.time_Position)
        handleposition(object, frame);
    else
        handlepatch(object);
}

void Plugin::handleposition(const LV2_Atom_Object& object, std::int64_t frame) {
    HostPosition position;
    const bool whole = protocol::eachproperty(object, [&](const LV2_Atom_Property_Body& property) {
        const std::optional<double> value = protocol::number(uris_, &property.value);
        if (property.key == uris_.time_speed) position.speed = value;
        if (property.key == uris_.time_beatsPerMinute) position.bpm = value;
        if (property.key == uris_.time_beatsPerBar) position.beatsperbar = value;
        if (property.key == uris_.time_barBeat) position.barbeat = value;
    });
    if (!whole) ignore(malformed);
    if (dropoutofrange(position)) ignore(outofrange);
    const bool rolled = clock_.rolling();
    followclock(frame, clock_.position(frame, position), rolled);
}

void Plugin::handlemidi(const std::uint8_t* message, std::uint32_t size, std::int64_t frame) {
    if (size < 2) return;
    const std::uint8_t status = message[0] & 0xF0;
    const bool noteon = status == LV2_MIDI_MSG_NOTE_ON && size >= 3 && message[2] > 0;
    const bool noteoff = status == LV2_MIDI_MSG_NOTE_OFF || status == LV2_MIDI_MSG_NOTE_ON;
    const bool allnotesoff =
        status == LV2_MIDI_MSG_CONTROLLER &&
        (message[1] == LV2_MIDI_CTL_ALL_NOTES_OFF || message[1] == LV2_MIDI_CTL_ALL_SOUNDS_OFF);
    const bool rolled = clock_.rolling();
    BarMove move = BarMove::none;
    if (noteon)
        move = clock_.audition(frame);
    else if (noteoff || allnotesoff)
        clock_.endaudition();
    followclock(frame, move, rolled);
}

// After the clock has moved: a new tempo asks for a render; a bar that begins here (a
// start, a relocation, an audition) takes the newest render at once, and a bar retimed from
// its downbeat takes the new render as soon as it comes.
void Plugin::followclock(std::int64_t frame, BarMove move, bool rolledbefore) {
    const BarRequest wanted{clock_.rendertempo(), clock_.beatsperbar(), 0};
    if (!samekey(wanted, requested_) && (current_ || pathsize_ > 0)) requestrender(Job::render);
    if (!clock_.rolling()) return;
    if (!rolledbefore || move == BarMove::relocated) {
        barrequest_ = requested_;
        if (pending_) swapin(pending_, frame);
    } else if (move == BarMove::retimed) {
        barrequest_ = requested_;
        trymidbarswap(frame);
    }
}

void Plugin::handlepatch(const LV2_Atom_Object& object) {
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
    if (set->property != uris_.pattern || !set->value) return;
    // As the state's path is taken: the text before its NUL, which lies within the atom.
    const std::optional<std::string_view> text = protocol::path(uris_, set->value);
    if (!text || text->empty() || text->size() > maxpath) {
        ignore(badpath);
        return;
    }
    pathsize_ = static_cast<std::uint32_t>(text->size());
    std::memcpy(path_.data(), text->data(), pathsize_);
    requestrender(Job::setpath);
    replypath();
}

void Plugin::replypath() {
    pathdue_ = pathsize_ > 0;
}

void Plugin::play(std::uint32_t from, std::uint32_t to) {
    if (!out_) return;
    while (from < to) {
        if (!clock_.rolling()) {
            playpreview(from, to);
            return;
        }
        const std::int64_t frame = frame_ + from;
        if (clock_.nextbarline() <= frame) {
            barline(frame);
            continue;
        }
        const std::int64_t checkline =
            clock_.nextbarline() - (clock_.nextbarline() - clock_.barstart()) / 4;
        if (!checked_ && checkline <= frame) {
            checked_ = true;
            if (pathsize_ > 0) schedule(Job::refresh);
        }
        const std::int64_t until = checked_ ? clock_.nextbarline() : checkline;
        const auto stop = static_cast<std::uint32_t>(std::min<std::int64_t>(to, until - frame_));
        copybar(frame - clock_.barstart(), out_ + from, stop - from);
        from = stop;
    }
}

// count frames of the bar in force from its frame first; silence where it has none.
void Plugin::copybar(std::int64_t first, float* out, std::uint32_t count) const {
    const std::int64_t size = current_ ? static_cast<std::int64_t>(current_->frames.size()) : 0;
    const std::int64_t lo = std::clamp<std::int64_t>(first, 0, size);
    const std::int64_t hi = std::clamp<std::int64_t>(first + count, 0, size);
    const std::int64_t leading = hi > lo ? lo - first : count;
    std::fill(out, out + leading, 0.0f);
    if (hi <= lo) return;
    std::copy(current_->frames.data() + lo, current_->frames.data() + hi, out + leading);
    std::fill(out + leading + (hi - lo), out + count, 0.0f);
}

void Plugin::barline(std::int64_t frame) {
    clock_.passbarlines(frame);
    barrequest_ = requested_;
    checked_ = false;
    if (pending_) swapin(pending_, frame);
}

void Plugin::requestrender(Job job) {
    requested_ = {clock_.rendertempo(), clock_.beatsperbar(), requested_.generation + 1};
    schedule(job);
}

void Plugin::schedule(Job job, HostBar* bar, std::uint32_t ignored) {
    const void* data = path_.data();
    std::uint32_t payload = job == Job::setpath ? pathsize_ : 0;
    if (job == Job::setbytes) {
        data = editbytes_.data();
        payload = patternfilesize;
    } else if (job == Job::preview) {
        data = previewrequest_.data();
        payload = static_cast<std::uint32_t>(previewrequest_.size());
    }
    // A re-read renders only when the file changed, so it never supersedes a render asked
    // for: it goes under the newest one's number.
    const bool renders = job == Job::setpath || job == Job::render || job == Job::setbytes;
    // Published before the host may run the job inside schedule_work().
    if (renders) newestrender_.store(++renders_, std::memory_order_release);
    const std::uint64_t number = renders || job == Job::refresh ? renders_ : 0;
    const WorkHeader header{job, requested_, number, bar, payload, ignored};
    std::memcpy(message_.data(), &header, sizeof header);
    std::memcpy(message_.data() + sizeof header, data, payload);
    const auto size = static_cast<std::uint32_t>(sizeof header + header.payload);
    // A job the host refused leaves the one before it the newest.
    if (schedule_->schedule_work(schedule_->handle, size, message_.data()) != LV2_WORKER_SUCCESS &&
        renders)
        newestrender_.store(--renders_, std::memory_order_release);
}

void Plugin::trymidbarswap(std::int64_t frame) {
    if (!pending_) return;
    const bool idle = !current_ || !clock_.rolling();
    const bool overdue = current_ && current_->request.generation != barrequest_.generation &&
                         pending_->request.generation == barrequest_.generation;
    if (idle || overdue) swapin(pending_, frame);
}

void Plugin::swapin(HostBar* bar, std::int64_t frame) {
    if (pending_ == bar) pending_ = nullptr;
    release(current_);
    current_ = bar;
    clock_.setfallbacktempo(bar->patterntempo, frame);
}

void Plugin::release(HostBar* bar) {
    if (bar) schedule(Job::release, bar);
}

} // namespace plectora::lv2
