#pragma once
// The names of the undo steps, as the Undo and Redo items show them ("Undo Clear pattern").
#include "view/mainmodel.h"
#include <string_view>

namespace plectora::editlabels {

inline constexpr std::string_view noteentry = "Note entry";
inline constexpr std::string_view stepcursor = "Step cursor";
inline constexpr std::string_view autoadvance = "Auto advance";
inline constexpr std::string_view stepswitch = "Step switch";
inline constexpr std::string_view hammeron = "Hammer-on";
inline constexpr std::string_view stepdamping = "Step damping";
inline constexpr std::string_view globaldamping = "Global damping";
inline constexpr std::string_view tempo = "Tempo";
inline constexpr std::string_view shuffle = "Shuffle";
inline constexpr std::string_view temposync = "Tempo from Tu";
inline constexpr std::string_view material = "String material";
inline constexpr std::string_view outputtype = "Output type";
inline constexpr std::string_view transpose = "Transpose";
inline constexpr std::string_view randomall = "Randomize all";
inline constexpr std::string_view mixupnotes = "Randomize order";
inline constexpr std::string_view clear = "Clear pattern";
inline constexpr std::string_view semitoneup = "Semitone up";
inline constexpr std::string_view semitonedown = "Semitone down";
inline constexpr std::string_view octaveup = "Octave up";
inline constexpr std::string_view octavedown = "Octave down";

// A right press on a step block only moves the cursor and opens the damping pop-up.
inline std::string_view stepblock(MouseButton button) {
    return button == MouseButton::right ? stepcursor : stepswitch;
}

} // namespace plectora::editlabels
