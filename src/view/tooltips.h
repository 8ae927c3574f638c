#pragma once
// The tooltips of the controls whose spoken description says the same, written once for both.

namespace plectora::tooltips {

inline constexpr const char* hammerbutton = "Play next note without plucking again";
inline constexpr const char* loop = "Generates a 1 bar loop";
inline constexpr const char* decay = "Adds 3 bars to end of loop for string to ring out";

} // namespace plectora::tooltips
