#pragma once
// What a screen reader says about the main window's controls whose words follow the pattern
// and the view: each step, each fret position, the lamps and the picture buttons.
#include "view/mainmodel.h"
#include <array>
#include <string>

namespace plectora {

struct Spoken {
    std::string name;
    std::string description;
};

struct MainSpoken {
    std::array<Spoken, stepcount> stepblocks;    // step k at k - 1, likewise below
    std::array<Spoken, stepcount> steptexts;     // the step numbers
    std::array<Spoken, stepcount> cursors;       //
    std::array<Spoken, stepcount> pitchlabels;   //
    std::array<Spoken, fretpositioncount> frets; // code c at c - firstfret
    std::array<Spoken, 4> smallbuttons;          // indexed by PictureButtonId
    Spoken hammerled, advledall, advledmark, steelled, nylonled, loopled, decayled;
    Spoken playbutton;
    Spoken localdampbar;
};

MainSpoken spoken(const MainModel& m);

} // namespace plectora
