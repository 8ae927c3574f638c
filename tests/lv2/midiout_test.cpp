// The plugin's MIDI output recorded by the tests' host, against the notes of Export MIDI for
// the same riff moved into the same chords (plectora-render --chord, read back with mido).
#include "lv2/lv2host.h"
#include "lv2/plugincases.h"
#include "lv2/transport.h"
#include "synth/midifile.h"
#include "tools/runprogram.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace plectora::testsupport {
namespace {

// One note in ticks from its bar's start, as scripts/midi-notes.py prints it.
struct Note {
    std::int64_t start;
    std::int64_t end;
    int key;
    int velocity;
    bool operator==(const Note&) const = default;
};

void PrintTo(const Note& n, std::ostream* os) {
    *os << "note " << n.start << " " << n.end << " " << n.key << " " << n.velocity;
}

// Export MIDI's notes of the riff as a loop, in a chord ("" for its own key).
std::vector<Note> exportednotes(const std::string& pattern, const std::string& chord) {
    const std::string midi = pattern + (chord.empty() ? "own" : chord) + ".mid";
    std::vector<std::string> options{"--loop", "--format", "midi"};
    if (!chord.empty()) options.insert(options.end(), {"--chord", chord});
    options.insert(options.end(), {pattern, midi});
    const ProgramRun render = runprogram(PLECTORA_RENDER, options);
    if (render.exitcode != 0) throw std::runtime_error("plectora-render: " + render.err);
    const ProgramRun read = runprogram(MIDO_PYTHON, {MIDI_NOTES_SCRIPT, midi});
    if (read.exitcode != 0) throw std::runtime_error("midi-notes.py: " + read.err);
    std::vector<Note> notes;
    std::istringstream lines(read.out);
    for (std::string word; lines >> word;) {
        if (word != "note") continue;
        Note n{};
        lines >> n.start >> n.end >> n.key >> n.velocity;
        notes.push_back(n);
    }
    return notes;
}

// A recorded note, in frames of the host's timeline.
struct Heard {
    std::int64_t on;
    std::int64_t off;
    int key;
    int velocity;
};

// The MIDI output's notes, each note-on paired with the next note-off of its key; a key struck
// while it sounds, a note-off of a key that does not sound, or a note still sounding at the
// end is a fault.
std::vector<Heard> heardnotes(const std::vector<MidiOutEvent>& events) {
    std::vector<Heard> notes;
    std::map<int, std::size_t> sounding;
    for (const MidiOutEvent& e : events) {
        const bool on = (e.status & 0xf0) == 0x90;
        if (e.status != (on ? 0x90 : 0x80))
            throw std::runtime_error("a note on another channel than 1");
        if (on) {
            if (sounding.count(e.key))
                throw std::runtime_error("key " + std::to_string(e.key) + " struck again at " +
                                         std::to_string(e.frame) + " while it sounds");
            sounding[e.key] = notes.size();
            notes.push_back({e.frame, -1, e.key, e.velocity});
            continue;
        }
        if (!sounding.count(e.key) || e.velocity != 64)
            throw std::runtime_error("a note-off of key " + std::to_string(e.key) + " at " +
                                     std::to_string(e.frame) + " that sounds not, or not at 64");
        notes[sounding[e.key]].off = e.frame;
        sounding.erase(e.key);
    }
    if (!sounding.empty())
        throw std::runtime_error("key " + std::to_string(sounding.begin()->first) +
                                 " left sounding");
    return notes;
}

std::int64_t tickof(std::int64_t frames, double bpm, double rate) {
    return std::llround(static_cast<double>(frames) * miditicksperquarter * bpm / (60.0 * rate));
}

// The notes heard from frame from until until, in ticks from the bar's start.
std::vector<Note> barnotes(const std::vector<Heard>& heard, std::int64_t start, std::int64_t from,
                           std::int64_t until, double bpm, double rate) {
    std::vector<Note> notes;
    for (const Heard& h : heard)
        if (h.on >= from && h.on < until)
            notes.push_back({tickof(h.on - start, bpm, rate), tickof(h.off - start, bpm, rate),
                             h.key, h.velocity});
    return notes;
}

// A chord's notes from tick from until tick until, those sounding at until ended there.
std::vector<Note> between(const std::vector<Note>& notes, std::int64_t from, std::int64_t until) {
    std::vector<Note> kept;
    for (Note n : notes)
        if (n.start >= from && n.start < until) {
            n.end = std::min(n.end, until);
            kept.push_back(n);
        }
    return kept;
}

// Chords as the notes of a hand: the notes held before are let go first, with latch on.
struct Hand {
    Lv2Host& host;
    std::vector<std::uint8_t> held;
    void play(std::initializer_list<std::uint8_t> chord) {
        for (const std::uint8_t key : held)
            host.midi(0x80, key, 0);
        held = chord;
        for (const std::uint8_t key : held)
            host.midi(0x90, key, 90);
    }
};

struct ChordName {
    const char* name;
    std::initializer_list<std::uint8_t> keys;
};
const ChordName C{"C", {60, 64, 67}}, Am{"Am", {57, 60, 64}}, F{"F", {53, 57, 60}},
    G{"G", {55, 59, 62}};

// Runs blocks until frame has been run.
void runto(Lv2Host& host, std::int64_t frame, std::uint32_t block) {
    host.runfor(frame - host.frames(), block);
}

// A pattern case, a rate and a block size.
using RecordCase = std::tuple<PatternCase, double, std::uint32_t>;

class RecordedMidi : public testing::TestWithParam<RecordCase> {};

// Chords C, Am, F and G, each asked for in the middle of a bar and changing at the next bar
// line: every bar holds Export MIDI's notes of the riff in the chord in force, its last note
// lasting to the bar line.
TEST_P(RecordedMidi, EachBarIsExportMidiInTheChordInForce) {
    const PatternCase& pattern = std::get<0>(GetParam());
    const double rate = std::get<1>(GetParam());
    const std::uint32_t block = std::get<2>(GetParam());
    ScratchFolder folder;
    const std::string path = writecase(folder, pattern);
    const double bpm = pattern.settings.tempo;
    const std::vector<ChordName> chords{C, Am, F, G};

    Lv2Host host(rate, WorkerMode::immediate);
    host.setcontrol(protocol::Port::change, 2.0f); // at the bar line
    Hand hand{host, {}};
    startrolling(host, path, static_cast<float>(bpm), block);
    const auto line = [&](int k) { return rollsat + barline(k, bpm, rate); };
    for (int k = 0; k < 4; ++k) {
        runto(host, (line(k) + line(k + 1)) / 2, block);
        hand.play(chords[static_cast<std::size_t>(k)].keys);
    }
    runto(host, line(6) + 100, block);
    host.position({0.0f, {}, {}, {}, {}});
    host.run(block);

    const std::vector<Heard> heard = heardnotes(host.midiout());
    const std::vector<std::string> inforce{"", "C", "Am", "F", "G", "G"};
    std::vector<std::vector<Note>> exported;
    for (const std::string& chord : inforce)
        exported.push_back(exportednotes(path, chord));
    for (std::size_t k = 1; k < 5; ++k)
        ASSERT_NE(exported[k], exported[k - 1]) << "the chords tell the bars apart";
    for (int k = 0; k < 6; ++k) {
        const auto i = static_cast<std::size_t>(k);
        EXPECT_EQ(barnotes(heard, line(k), line(k), line(k + 1), bpm, rate), exported[i])
            << "bar " << k << " in " << (inforce[i].empty() ? "its own key" : inforce[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RecordedMidi,
                         testing::Combine(testing::ValuesIn(patterncases),
                                          testing::Values(44100.0, 48000.0),
                                          testing::Values(64u, 1000u, 4096u)),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::to_string(int(std::get<1>(info.param))) + "Blocks" +
                                    std::to_string(std::get<2>(info.param));
                         });

// A chord that changes on a beat ends what sounds there and plays the new chord's notes from
// that place on; a relocation does the same from the new place, and a stop ends every note.
TEST(MidiOut, EndsEveryNoteWhereTheBarStopsSounding) {
    ScratchFolder folder;
    const std::string path = writecase(folder, patterncases[0]);
    const double bpm = patterncases[0].settings.tempo;
    const std::int64_t beat = std::llround(60.0 * cdrate / bpm);
    Lv2Host host(cdrate, WorkerMode::immediate);
    host.setcontrol(protocol::Port::change, 1.0f); // on the beat
    Hand hand{host, {}};
    startrolling(host, path, static_cast<float>(bpm), 256);
    const auto line = [&](int k) { return rollsat + barline(k, bpm, cdrate); };
    hand.play(C.keys);
    // Am in the middle of bar 1's third beat: from its fourth on.
    runto(host, line(1) + 2 * beat + beat / 3, 256);
    hand.play(Am.keys);
    // A jump to beat 1.6 of bar 5 in the middle of bar 2.
    runto(host, line(2) + beat + beat / 2, 256);
    const std::int64_t jump = host.frames();
    host.position({1.0f, static_cast<float>(bpm), 5, 1.6f, 4.0f});
    runto(host, jump + 3 * beat, 256);
    const std::int64_t stop = host.frames() + 17;
    host.position({0.0f, {}, {}, {}, {}}, 17);
    runto(host, stop + 4 * beat, 256);

    const std::vector<Heard> heard = heardnotes(host.midiout());
    const std::vector<Note> inC = exportednotes(path, "C");
    const std::vector<Note> inAm = exportednotes(path, "Am");
    // Beat 4 begins with step 13: 12 steps of 5512 samples, tick 1439.7.
    const std::int64_t beat4 = 1440;
    std::vector<Note> bar1 = between(inC, 0, beat4);
    for (const Note& n : between(inAm, beat4, miditicksperbar))
        bar1.push_back(n);
    EXPECT_EQ(barnotes(heard, line(1), line(1), line(2), bpm, cdrate), bar1);

    // The bar the jump lands in began 1.6 beats before it, at tick 768 between two steps.
    const std::int64_t landed = jump - std::llround(1.6 * static_cast<double>(beat));
    EXPECT_EQ(barnotes(heard, landed, jump, landed + barline(1, bpm, cdrate), bpm, cdrate),
              between(inAm, 768, miditicksperbar));
    for (const Heard& h : heard) {
        EXPECT_FALSE(h.on < jump && h.off > jump) << "a note sounds across the jump";
        EXPECT_LE(h.off, stop) << "a note sounds after the stop";
    }
}

// Host bars of 2, 3 and 5 beats against the riff's 4: the bar line ends the notes of a shorter
// bar and drops those after it; in a longer one the last note lasts to the bar line. At 60 bpm
// a step is 11025 samples, exactly 120 ticks, so that the bar lines fall on step boundaries.
TEST(MidiOut, TheHostsBarLineEndsTheLastNote) {
    ScratchFolder folder;
    PatternCase at60 = patterncases[0];
    at60.settings.tempo = 60;
    const std::string path = writecase(folder, at60);
    const std::vector<Note> own = exportednotes(path, "");
    for (const int beats : {2, 3, 5}) {
        Lv2Host host(cdrate, WorkerMode::immediate);
        host.setpattern(path);
        host.position({0.0f, 60.0f, 0, 0.0f, static_cast<float>(beats)});
        host.runfor(rollsat, 256);
        host.position({1.0f, 60.0f, 0, 0.0f, static_cast<float>(beats)});
        const auto line = [&](int k) { return rollsat + barline(k, 60.0, cdrate, beats); };
        runto(host, line(2) + 100, 256);
        host.position({0.0f, {}, {}, {}, {}});
        host.run(256);
        const std::int64_t end = beats * miditicksperquarter;
        std::vector<Note> expected = between(own, 0, end);
        if (expected.back().end == miditicksperbar) expected.back().end = end;
        const std::vector<Heard> heard = heardnotes(host.midiout());
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(barnotes(heard, line(k), line(k), line(k + 1), 60.0, cdrate), expected)
                << beats << " beats, bar " << k;
    }
}

// Chords while rolling in blocks of 8192, the MIDI output's buffer of sizes[k] bytes in block
// k (the sizes over again), and a stop.
std::vector<Heard> recordwithbuffer(const std::string& path,
                                    const std::vector<std::uint32_t>& sizes) {
    const double bpm = patterncases[0].settings.tempo;
    Lv2Host host(cdrate, WorkerMode::immediate);
    Hand hand{host, {}};
    std::size_t block = 0;
    const auto rununtil = [&](std::int64_t frame) {
        while (host.frames() < frame) {
            host.midioutsize = sizes[block++ % sizes.size()];
            host.run(
                static_cast<std::uint32_t>(std::min<std::int64_t>(8192, frame - host.frames())));
        }
    };
    startrolling(host, path, static_cast<float>(bpm), 8192);
    hand.play(C.keys);
    rununtil(rollsat + barline(1, bpm, cdrate) + 30000);
    hand.play(G.keys);
    rununtil(rollsat + barline(3, bpm, cdrate) + 20000);
    host.position({0.0f, {}, {}, {}, {}}, 100);
    rununtil(host.frames() + 8192);
    return heardnotes(host.midiout());
}

// The note of roomy that heard is, or null: the same key, velocity and note-on; its note-off
// at the same frame, or later when late is allowed.
const Heard* among(const std::vector<Heard>& roomy, const Heard& heard, bool late) {
    for (const Heard& r : roomy)
        if (r.on == heard.on && r.key == heard.key && r.velocity == heard.velocity &&
            (r.off == heard.off || (late && r.off < heard.off)))
            return &r;
    return nullptr;
}

constexpr std::uint32_t roomy = 64 * 1024, body = sizeof(LV2_Atom_Sequence_Body), event = 24;

// Buffers too small for a block's events: a note-on goes out only with room left for the
// note-offs of all that then sounds, so what is heard is the notes of a buffer with room,
// less some, none of them moved, each ended where it ends there.
TEST(MidiOut, AFullBufferDropsNoteOnsAndEndsEveryNoteOnTime) {
    ScratchFolder folder;
    const std::string path = writecase(folder, patterncases[0]);
    const std::vector<Heard> all = recordwithbuffer(path, {roomy});
    for (const std::uint32_t size : {0u, 7u, body, body + event, body + 2 * event - 1,
                                     body + 2 * event, body + 3 * event + 5, body + 4 * event}) {
        const std::vector<Heard> heard = recordwithbuffer(path, {size});
        for (const Heard& h : heard)
            EXPECT_TRUE(among(all, h, false))
                << "buffer of " << size << ": key " << h.key << " from " << h.on << " to " << h.off;
        // A note-on needs room for itself and its note-off.
        EXPECT_EQ(heard.empty(), size < body + 2 * event) << size;
    }
}

// A buffer with no room in the block a note ends: its note-off goes out in the next block.
TEST(MidiOut, ANoteOffWithoutRoomComesInTheNextBlock) {
    ScratchFolder folder;
    const std::string path = writecase(folder, patterncases[0]);
    const std::vector<Heard> all = recordwithbuffer(path, {roomy});
    for (const std::uint32_t none : {0u, body}) {
        const std::vector<Heard> heard = recordwithbuffer(path, {roomy, none, none});
        bool late = false;
        for (const Heard& h : heard) {
            EXPECT_TRUE(among(all, h, true))
                << "key " << h.key << " from " << h.on << " to " << h.off;
            late = late || !among(all, h, false);
        }
        EXPECT_TRUE(late) << "no note-off waited for room";
    }
}

// Without a MIDI output connected the plugin plays as it does with one, and writes nowhere.
TEST(MidiOut, UnconnectedLeavesTheAudioAsItIs) {
    ScratchFolder folder;
    const std::string path = writecase(folder, patterncases[1]);
    const auto play = [&](bool connected) {
        const double bpm = patterncases[1].settings.tempo;
        Lv2Host host(cdrate, WorkerMode::immediate);
        host.connectmidiout(connected);
        Hand hand{host, {}};
        startrolling(host, path, static_cast<float>(bpm), 512);
        hand.play(F.keys);
        runto(host, rollsat + barline(2, bpm, cdrate), 512);
        EXPECT_EQ(host.midiout().empty(), !connected);
        return host.output();
    };
    EXPECT_EQ(play(false), play(true));
}

} // namespace
} // namespace plectora::testsupport
