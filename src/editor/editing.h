#pragma once
// Editing the pattern from the main window: each handler changes the pattern or a setting,
// then calls the display routines that bring its controls in line.
#include "view/mainmodel.h"
#include <cstdint>

namespace plectora {

// Step cursor, note entry and auto advance.
void gotostep(MainModel& m, int step);
void dofret(MainModel& m, std::uint16_t code, MouseButton button);
void nextstep(MainModel& m, std::uint16_t code, MouseButton button);
void doadvance(MainModel& m);

// Step switches, hammer-on and damping.
void stepstate(MainModel& m, int step, MouseButton button);
void changehammer(MainModel& m);
void localdamp(MainModel& m, int position);
void hidepopup(MainModel& m);
void globaldamp(MainModel& m, int position);

// Tempo, shuffle, material and output. The two field handlers read view.speedtext and
// view.shuffletext, which the toolkit keeps up to date as the user types.
void SpeedChange(MainModel& m);
void changeshuffle(MainModel& m);
// Both, as everything that writes the pattern or its sound does first: what is written is
// what the fields show, and a field being typed into counts as left.
void validatefields(MainModel& m);
void dotemposync(MainModel& m);
void changestringtype(MainModel& m);
void changeendtype(MainModel& m);

} // namespace plectora
