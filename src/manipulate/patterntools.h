#pragma once
// Whole-pattern operations of the Manipulate and File menus, and the Transpose dialog.
#include "view/mainmodel.h"
#include "view/transposeview.h"
#include <cstdint>

namespace plectora {

std::uint16_t shiftnote(std::uint16_t code, std::int16_t amount);
void transposeit(MainModel& m, std::int16_t amount);

// Both randomize operations reseed m.renderer.random from the clock first.
void RandomallClick(MainModel& m);
void mixupnotesClick(MainModel& m);
void clearClick(MainModel& m);

// The Transpose dialog.
void initTranspose(TransposeDialogModel& d);
void changeit(TransposeDialogModel& d, int step);
void leave(TransposeDialogModel& d, MainModel& m);

} // namespace plectora
