#pragma once
// Editing the current step from the keyboard, through the same handlers as the pointer.
#include "view/mainmodel.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plectora {

// The step cursor to the previous or the next step, from step 1 round to 16 and back.
void cursorback(MainModel& m);
void cursorforward(MainModel& m);

// Every note the keyboard enters comes through here: the current step's note moves by
// semitones along the fretboard's pitch order, as Transpose moves notes, and the step is
// switched on if it was off.
void movecurrentnote(MainModel& m, std::int16_t semitones);

// The current step on or off, as a left press on its block.
void switchcurrentstep(MainModel& m);

// The current step's damping one position more or less, as its pop-up's bar moves it, within
// none (0) and the most (16).
void dampcurrentstep(MainModel& m, int change);

struct KeyEdit {
    std::string_view keys;  // as the toolkit reads them and the keyboard list shows them
    std::string_view does;  // for the keyboard list
    std::string_view label; // the undo step's name
    void (*run)(MainModel&);
    bool entersnote = false; // heard as a note entered on the fretboard is
};

extern const std::array<KeyEdit, 10> keyedits;

inline constexpr std::string_view undokeys = "Ctrl+Z";
inline constexpr std::array<std::string_view, 2> redokeys = {"Ctrl+Shift+Z", "Ctrl+Y"};

// The text of the keyboard list: every key and what it does.
std::string keyboardlist();

} // namespace plectora
