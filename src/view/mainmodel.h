#pragma once
// The main window without a toolkit: the program-wide state, the view state and the
// display routines that bring the view in line with the pattern and the settings.
#include "pattern/steprec.h"
#include "synth/karplus.h"
#include "synth/random.h"
#include "synth/samplebuffer.h"
#include "view/mainview.h"
#include "view/mousebutton.h"
#include "view/shell.h"
#include <cstdint>
#include <string>

namespace plectora {

// What the pitch label of a step shows: its note name when it plays and its code names a
// fret position, "-" otherwise.
std::string pitchlabeltext(const TStepRec& step);

// Values taken from the command line.
struct HostValues {
    std::int32_t hostversion = 0;
    std::int32_t second = 0; // validated, not used
    std::string samplefile;
    std::string patternfile;
    std::int32_t hosttempo = 0;
};

// Which pitch labels showpitchlabels writes: every step's, or only those of the steps that
// play, the others keeping what they show (a note entered on a step that is off, say).
enum class PitchLabels { all, playing };

struct Settings {
    std::int16_t tempo = 0;
    std::int16_t shuffle = 0;
    bool loopmode = false;
    bool nylon = false;
    std::int32_t advancemode = 0;
    std::int32_t currentstep = 0;

    bool operator==(const Settings&) const = default;
};

// What the renderer keeps between start-up and Render and go: the burst, the string and the
// generator. None of it is shown.
struct RendererState {
    SampleBuffer pluckbuf{};
    StringState string;
    Random random;
    std::uint64_t (*seedclock)() = clockseed; // tests put a fixed seed here
};

class MainModel {
public:
    explicit MainModel(Shell& shell) : shell(shell) {}

    Shell& shell;
    Pattern pattern;
    Settings settings;
    HostValues host;
    RendererState renderer;
    bool started = false; // start-up has run
    MainView view;

    TStepRec& current() { return pattern.step(settings.currentstep); }

    // Display routines.
    void colourblocks();
    void showpitchlabels(PitchLabels which);
    void updatefretboard();
    void setactivestep(std::int16_t step);
    void updatehammer();
    void doadvleds();
    void dostringleds();
    void doendleds();

    // Press feedback of the picture buttons, and the pitch-label numbers.
    void buttondown(PictureButtonId button);
    void buttonup(PictureButtonId button);
    void renderdown();
    void renderup();
    void playdown();
    void playup();
    void findcomponentno(int step);
};

} // namespace plectora
