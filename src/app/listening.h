#pragma once
// Hearing the pattern before Render and go: the bar, looped or once, with the step being heard
// marked on the step bar, and each note as it is entered. Nothing here writes a file or
// changes the pattern, and nothing touches the audio output until the user asks to hear.
#include "pattern/steprec.h"
#include "synth/playback.h"
#include "synth/renderbar.h"
#include "view/mainmodel.h"
#include <chrono>
#include <optional>

namespace plectora {

inline constexpr const char* nodevicemessage = "No audio output device found.";
inline constexpr const char* notrespondingmessage = "The audio output is not responding.";
inline constexpr const char* lostmessage = "The audio output was lost.";

// What a bar is rendered from, so that only an edit renders it again.
struct AuditionInputs {
    BarSettings settings;
    Pattern pattern;
    StringState string;
    bool operator==(const AuditionInputs&) const = default;
};

struct Listening {
    explicit Listening(Playback& output) : output(output) {}
    Playback& output;
    StringState notestring;               // the string that the note previews pluck
    std::optional<AuditionInputs> queued; // what the last bar handed to the output came from
    // When the step heard changes next, as the output last said; zero when it did not know.
    std::chrono::steady_clock::duration untilnextstep{};
};

// The bar as Render and go would write it now: the fields validated as Render and go validates
// them, without changing what they show.
AuditionInputs auditioninputs(const MainModel& m);

// "Play bar": does nothing while a bar plays.
void playbar(MainModel& m, Listening& l);
// "Stop": the bar or a note preview.
void stopplaying(MainModel& m, Listening& l);
// Space and the play button.
void playorstop(MainModel& m, Listening& l);
// "Hear notes as they are entered".
void changehearnotes(MainModel& m);

// A note was entered at step k: it sounds on its own, unless previews are off or a bar plays.
void noteentered(MainModel& m, Listening& l, int k);

// Run after every handler: while a bar plays, a changed pattern or setting is rendered and
// follows at the start of the next bar.
void followedits(MainModel& m, Listening& l);

// Run while the output has something to report: moves the playhead, ends the bar when a
// decay bar has played out, and reports a failure of a bar in a plain message box. True while
// there is more to follow.
bool followplayback(MainModel& m, Listening& l);

} // namespace plectora
