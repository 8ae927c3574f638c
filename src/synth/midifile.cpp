#include "synth/midifile.h"

#include "fileio/atomicfile.h"
#include "pattern/notetable.h"
#include "pattern/pitchorder.h"
#include "synth/damping.h"
#include "synth/steptiming.h"
#include <algorithm>
#include <array>
#include <string_view>

namespace plectora {

namespace {

constexpr int sixteenthticks = miditicksperquarter / 4;
constexpr std::uint8_t channel = 0;
// General MIDI programs 25 and 26, counted from 0.
constexpr std::uint8_t nylonprogram = 24;
constexpr std::uint8_t steelprogram = 25;
constexpr int mostdamp = 16;

// The key of a fret position: MIDI counts C-1 as 0; a damaged file's code is taken within
// the table.
std::uint8_t keyof(std::uint16_t code) {
    return static_cast<std::uint8_t>(*pitchof(clampcode(code)));
}

// The least damp whose multiplier damps the string at all (4: below it the formula gives more
// than 1, which the renderer takes as 1).
int firstdampingdamp() {
    static const int first = [] {
        int d = 0;
        while (d < mostdamp && stepdamping(static_cast<std::int8_t>(d)) == undamped)
            ++d;
        return d;
    }();
    return first;
}

// Samples since the first boundary, in ticks rounded to nearest (halves up).
int ticksof(std::int32_t samples, std::int16_t tempo) {
    const std::int64_t scaled = std::int64_t{samples} * miditicksperquarter * tempo;
    return static_cast<int>((2 * scaled + samplesperminute) / (2 * std::int64_t{samplesperminute}));
}

// The longest a note of this damp may last, beyond any track for an undamped one; a damaged
// file's damp is taken within 0 to 16.
int dampedlength(std::int8_t damp) {
    const int d = std::clamp<int>(damp, 0, mostdamp);
    return d < firstdampingdamp() ? 4 * miditicksperbar : (mostdamp + 1 - d) * sixteenthticks;
}

// The end of the bar (loop) or of the ring-out's four bars (decay), in ticks.
int barend(const BarSettings& settings) {
    return miditicksperbar * (settings.loopmode ? 1 : 4);
}

class TrackWriter {
public:
    void event(int tick, std::initializer_list<std::uint8_t> bytes) {
        quantity(static_cast<std::uint32_t>(tick - last_));
        last_ = tick;
        track_.insert(track_.end(), bytes);
    }
    void meta(int tick, std::uint8_t type, const std::vector<std::uint8_t>& data) {
        event(tick, {0xff, type});
        quantity(static_cast<std::uint32_t>(data.size()));
        track_.insert(track_.end(), data.begin(), data.end());
    }
    const std::vector<std::uint8_t>& bytes() const { return track_; }

private:
    // A variable-length quantity: seven bits a byte, most significant first.
    void quantity(std::uint32_t value) {
        std::array<std::uint8_t, 5> groups{};
        std::size_t n = 0;
        do {
            groups[n++] = static_cast<std::uint8_t>(value & 0x7f);
            value >>= 7;
        } while (value != 0);
        while (n > 1)
            track_.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
        track_.push_back(groups[0]);
    }
    std::vector<std::uint8_t> track_;
    int last_ = 0;
};

void bigendian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

} // namespace

std::vector<MidiNote> midinotes(const Pattern& pattern, const BarSettings& settings) {
    const int end = barend(settings);
    const StepBoundaries boundaries =
        steptimes(settings.tempo, settings.shuffle, settings.loopmode);
    std::vector<MidiNote> notes;
    for (int k = 1; k <= stepcount; ++k) {
        const TStepRec& step = pattern.step(k);
        if (!stepplays(step)) continue;
        const int start =
            ticksof(boundaries[static_cast<std::size_t>(k - 1)] - boundaries[0], settings.tempo);
        notes.push_back(
            {k, start, end, keyof(step.note), step.hammer != 0 ? hammervelocity : pluckvelocity});
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        MidiNote& note = notes[i];
        if (i + 1 < notes.size()) {
            const MidiNote& next = notes[i + 1];
            // A legato overlap on the same key would end the new note in most readers.
            const bool overlap = pattern.step(next.step).hammer != 0 && next.key != note.key;
            note.end = next.start + (overlap ? 1 : 0);
        }
        note.end = std::min(note.end, note.start + dampedlength(pattern.step(note.step).damp));
    }
    return notes;
}

std::vector<std::uint8_t> midifile(const Pattern& pattern, const BarSettings& settings,
                                   const std::string& trackname) {
    const int end = barend(settings);
    const auto quarter = static_cast<std::uint32_t>((60'000'000 + settings.tempo / 2) /
                                                    settings.tempo); // microseconds
    TrackWriter track;
    track.meta(0, 0x03, {trackname.begin(), trackname.end()});
    track.meta(0, 0x51,
               {static_cast<std::uint8_t>(quarter >> 16), static_cast<std::uint8_t>(quarter >> 8),
                static_cast<std::uint8_t>(quarter)});
    track.meta(0, 0x58, {4, 2, 24, 8}); // 4/4, a click a quarter, 8 thirty-seconds a quarter
    track.event(0, {0xc0 | channel, settings.nylon ? nylonprogram : steelprogram});

    struct Timed {
        int tick;
        bool on;
        const MidiNote* note;
    };
    const std::vector<MidiNote> notes = midinotes(pattern, settings);
    std::vector<Timed> events;
    for (const MidiNote& note : notes)
        events.insert(events.end(), {{note.start, true, &note}, {note.end, false, &note}});
    // In time order; where a note ends as another starts, the end comes first.
    std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) {
        return a.tick != b.tick ? a.tick < b.tick : !a.on && b.on;
    });
    for (const Timed& e : events) {
        if (e.on)
            track.event(e.tick, {0x90 | channel, e.note->key, e.note->velocity});
        else
            track.event(e.tick, {0x80 | channel, e.note->key, releasevelocity});
    }
    track.meta(end, 0x2f, {});

    std::vector<std::uint8_t> file{'M', 'T', 'h', 'd'};
    bigendian(file, 6, 4);
    bigendian(file, 0, 2); // format 0
    bigendian(file, 1, 2); // one track
    bigendian(file, miditicksperquarter, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    bigendian(file, static_cast<std::uint32_t>(track.bytes().size()), 4);
    file.insert(file.end(), track.bytes().begin(), track.bytes().end());
    return file;
}

void savemidifile(const std::string& path, const Pattern& pattern, const BarSettings& settings,
                  const std::string& trackname) {
    const std::vector<std::uint8_t> bytes = midifile(pattern, settings, trackname);
    AtomicFile file(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

} // namespace plectora
