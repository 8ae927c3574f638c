#pragma once
// Whole-pattern operations of the Manipulate and File menus, and the Transpose dialog.
#include "pattern/pitchorder.h"
#include "view/mainmodel.h"
#include "view/transposeview.h"
#include <cstdint>
#include <string_view>

namespace plectora {

void transposeit(MainModel& m, std::int16_t amount);

// Both randomize operations reseed m.renderer.random from the clock first.
void RandomallClick(MainModel& m);
void mixupnotesClick(MainModel& m);
void clearClick(MainModel& m);

// The Transpose dialog.
void initTranspose(TransposeDialogModel& d);
void changeit(TransposeDialogModel& d, int step);
// What the user typed into the amount field: a number moves by that many semitones, up to 12
// either way; any other text, "-" on the way to "-5" say, moves nothing. The text stays as
// typed until the next arrow or opening.
void typeamount(TransposeDialogModel& d, std::string_view text);
void leave(TransposeDialogModel& d, MainModel& m);

} // namespace plectora
