#pragma once
// What an edit can change, taken whole so that it can be put back: the pattern, the settings
// (the step cursor among them), the two fields' texts and the global bar's position. The
// rest of the view follows from these through the display routines.
#include "view/mainmodel.h"
#include <string>

namespace plectora {

struct EditState {
    Pattern pattern;
    Settings settings;
    std::string speedtext;
    std::string shuffletext;
    int globaldampbar = 0;

    bool operator==(const EditState&) const = default;
};

EditState takeeditstate(const MainModel& m);

// Whether the two states differ in nothing that the window shows or Render and go writes.
// Render and go writes the settings over records 1 to 6 (their setting fields and step 1's
// hammer byte), so those do not count: the tempo field copies the tempo into record 1 at
// every validation, and merely entering the field must add no step.
bool samestoredstate(const EditState& a, const EditState& b);

// Puts the state back and redraws every step, the cursor and the lamps from it with the
// display routines; the damping pop-up closes.
void puteditstate(MainModel& m, const EditState& state);

} // namespace plectora
