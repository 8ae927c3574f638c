#pragma once
// The pattern's bar as the plugin plays it: rendered at 44100 Hz, converted to the host's rate.
#include "lv2/barnotes.h"
#include "pattern/chordmove.h"
#include "pattern/patternfile.h"
#include "synth/loadedbar.h"
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace plectora::lv2 {

// What a bar is rendered for: the host's tempo (0: the pattern's own) and bar length.
struct BarRequest {
    double bpm = 0.0;
    double beatsperbar = 4.0;
    std::uint64_t generation = 0;
    std::optional<Key> key; // the riff's own key as the control sets it; nothing: found
};

/// One rendered bar. frames begins with the loop that plectora-render writes for the pattern
/// at this tempo; step 16 then rings on past the longest bar the host asked for, so that a
/// host bar longer than the loop is filled by the last step instead of silence.
struct HostBar {
    std::vector<float> frames;
    BarRequest request;
    std::int16_t patterntempo = 120;
    // Where each step begins in frames, and the end of step 16's place in the loop.
    std::array<std::int64_t, stepcount + 1> stepstarts{};
    // The notes Export MIDI writes for the bar as a loop at its tempo, for the MIDI output.
    std::vector<BarNote> notes;
    PatternBytes bytes{};           // what the bar was rendered from
    std::uint64_t fileversion = 0;  // how often the file had brought new bytes by then
    bool preview = false;           // a note preview, played once while stopped
    HostBar* nextretired = nullptr; // while it waits to be freed: the next bar waiting
    // The key the riff is in, or nothing when no step sounds.
    std::optional<Key> ownkey;
    // The bar moved into each other key, by keyindex(), once rendered: the store's bars,
    // freed with this one. Null for the own key, which is this bar.
    std::array<HostBar*, keycount> chords{};
    bool chordsasked = false; // the audio thread asked the worker for them
    // Carrying chords rendered later for another bar: that bar, never read through.
    const HostBar* chordsof = nullptr;
};

// The bar that plays in a chord: the bar itself for its own key or for a riff that does not
// sound, else the moved one; null while that is not there yet.
inline const HostBar* movedbar(const HostBar& bar, const std::optional<Key>& chord) {
    if (!chord || !bar.ownkey || *chord == *bar.ownkey) return &bar;
    return bar.chords[keyindex(*chord)];
}
inline bool haschord(const HostBar& bar, const std::optional<Key>& chord) {
    return movedbar(bar, chord) != nullptr;
}
// The bar to play in a chord: the bar itself while the moved one is not there yet.
inline const HostBar& inchord(const HostBar& bar, const std::optional<Key>& chord) {
    const HostBar* moved = movedbar(bar, chord);
    return moved ? *moved : bar;
}

// The step sounding at a frame of the bar, 1 to 16.
int stepat(const HostBar& bar, std::int64_t frame);

// The tempo the bar is rendered at: the host's, rounded and limited to 30 to 303, or the
// pattern's.
std::int16_t rendertempo(const BarRequest& request, const LoadedBar& bar);

// Allocates; for the worker only. With a chord, the riff moved into it from its own key.
HostBar renderhostbar(const LoadedBar& bar, const SampleBuffer& pluckbuf, const BarRequest& request,
                      double rate, const std::optional<Key>& chord = std::nullopt);

} // namespace plectora::lv2
