#pragma once
// A rolling transport with chords held on the plugin's MIDI input, for the chord tests: the
// notes sent at places in the host's bars, and the frames the plugin should have played,
// made of plectora-render --chord's bars, each from the place its chord takes effect.
#include "lv2/plugincases.h"
#include "lv2/transport.h"
#include "synth/steptiming.h"
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plectora::testsupport {

using Message = std::array<std::uint8_t, 3>;

// Notes on channel 1 (note-ons of velocity 100), their note-offs, and their ends as
// note-ons of velocity 0.
std::vector<Message> press(const std::vector<int>& notes);
std::vector<Message> release(const std::vector<int>& notes);
std::vector<Message> silence(const std::vector<int>& notes);
inline const std::vector<Message> allnotesoff{{0xB0, 123, 0}};

// A place in the host's bars: bar from 0, the start of step 1 to 16 (step 1's is the bar
// line), and frames after it (before it, when negative).
struct Place {
    int bar;
    int step;
    int offset = 0;
};

struct Send {
    Place at;
    std::vector<Message> messages;
    // A control set from the block that holds the place.
    std::optional<std::pair<protocol::Port, float>> control = std::nullopt;
};

// From this place on the riff plays moved into chord; "" is its own key.
struct Heard {
    Place from;
    std::string chord;
};

class ChordPlayer {
public:
    // key: the key control's setting by name, also given to plectora-render as --key.
    ChordPlayer(const PatternCase& pattern, double rate, WorkerMode mode,
                const std::optional<std::string>& key = std::nullopt);

    // The host's frame of a place.
    std::int64_t frame(const Place& place) const;
    // A frame as a place, for messages: bar, step sounding by the grid, frames into it.
    std::string where(std::int64_t frame) const;

    // The messages in the next block, at frame offset within it.
    void send(const std::vector<Message>& messages, std::uint32_t offset);
    // Rolls from bar 0 to the end of bar bars - 1 in blocks of block, each message in the
    // block that holds its frame.
    void roll(const std::vector<Send>& sends, int bars, std::uint32_t block);
    // The first frame of bars 0 to bars - 1, from frame from on, that is not the chord heard
    // there at its place in the bar, or -1.
    std::int64_t firstwrong(const std::vector<Heard>& heard, int bars, std::int64_t from = 0);
    // The host's frames of one bar of the riff moved into chord, as the plugin converts them.
    const std::vector<float>& barframes(const std::string& chord);

    ScratchFolder folder;
    std::string path;
    double bpm;
    double rate;
    std::optional<std::string> key;
    std::int64_t downbeat = rollsat; // the frame bar 0 begins on
    Lv2Host host;

private:
    StepBoundaries loop_;
    std::map<std::string, std::vector<float>> bars_;
};

// The first frame from from on at which output is not expected, or -1.
std::int64_t firstdifference(const std::vector<float>& output, std::int64_t from,
                             const std::vector<float>& expected);

} // namespace plectora::testsupport
