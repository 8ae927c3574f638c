#pragma once
// The tooltips of the controls whose spoken description says the same, written once for both.

namespace plectora::tooltips {

inline constexpr const char* hammerbutton = "Play next note without plucking again";
inline constexpr const char* loop = "Generates a 1 bar loop";
inline constexpr const char* decay = "Adds 3 bars to end of loop for string to ring out";
// Beyond those the window was drawn with, so that every control the keyboard reaches but the
// step bar's (which show none) says what it does.
inline constexpr const char* advbutton = "Cycles the auto advance: off, Each Step, Checked Steps";
inline constexpr const char* timbrebutton = "Switches the string between steel and nylon";
inline constexpr const char* outputbutton = "Switches between a one-bar loop and decay";
inline constexpr const char* renderbutton = "Writes the sample and the pattern, and ends";
inline constexpr const char* speed = "30 to 303 beats a minute, taken when the focus leaves";
inline constexpr const char* shuffle = "0 to 50, taken when the focus leaves";

} // namespace plectora::tooltips
