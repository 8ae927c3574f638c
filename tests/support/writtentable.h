#pragma once
// The 36 fret positions as the table is written, kept apart from the program's own table so
// that a wrong entry there shows against this one.
#include <algorithm>
#include <array>
#include <cstdint>

namespace plectora::testsupport {

struct WrittenPosition {
    const char* name;
    std::uint16_t code;
    const char* notename;
    int stringlength;
};

inline constexpr std::array<WrittenPosition, 36> writtentable{{
    {"E0", 39, "E2", 535},  {"E1", 40, "F2", 507},   {"E2", 41, "F#2", 477},
    {"E3", 42, "G2", 450},  {"e4", 43, "G#2", 424},  {"e5", 44, "A2", 401},
    {"a0", 45, "A2", 401},  {"a1", 46, "A#2", 378},  {"a2", 47, "B2", 357},
    {"a3", 48, "C3", 337},  {"a4", 49, "C#3", 318},  {"a5", 50, "D3", 300},
    {"d0", 51, "D3", 300},  {"d1", 52, "D#3", 283},  {"d2", 53, "E3", 267},
    {"d3", 54, "F3", 252},  {"d4", 55, "F#3", 238},  {"d5", 56, "G3", 224},
    {"g0", 57, "G3", 224},  {"g1", 58, "G#3", 212},  {"g2", 59, "A3", 200},
    {"g3", 60, "A#3", 189}, {"g4", 61, "B3", 178},   {"g5", 62, "C4", 168},
    {"b0", 63, "B3", 178},  {"b1", 64, "C4", 168},   {"b2", 65, "C#4", 159},
    {"b3", 66, "D4", 150},  {"b4", 67, "D#4", 142},  {"b5", 68, "E4", 134},
    {"he0", 69, "E4", 134}, {"he1", 70, "E#4", 126}, {"he2", 71, "F#4", 119},
    {"he3", 72, "G4", 112}, {"he4", 73, "G#4", 106}, {"he5", 74, "A4", 100},
}};

// A code outside the table taken as the nearest end.
inline int nearestcode(std::uint16_t code) {
    return std::clamp<int>(code, writtentable.front().code, writtentable.back().code);
}

inline int writtenlength(std::uint16_t code) {
    const int index = nearestcode(code) - writtentable.front().code;
    return writtentable[static_cast<std::size_t>(index)].stringlength;
}

} // namespace plectora::testsupport
