#include "pattern/notetable.h"

#include <array>

namespace plectora {

namespace {

struct Entry {
    std::string_view name;
    std::string_view notename;
    int stringlength;
};

// In code order: six frets of each string, low E first. A string length is a period in samples,
// close to 44100 / f for the note's equal-tempered pitch f (within 7.7 cents: fixed values, which
// stored patterns sound by). The string's loop is longer than the period by the delay of its
// filter: half a sample for steel, so a steel note sounds at 44100 / (length + 1/2), from 9.2 cents
// flat (D#4, E4) to 3.9 cents sharp (G3), 2 cents flat on average; about one sample for nylon, up
// to about 15 cents flat (E4).
constexpr std::array<Entry, fretpositioncount> entries{{
    {"E0", "E2", 535},   {"E1", "F2", 507},  {"E2", "F#2", 477},  {"E3", "G2", 450},
    {"e4", "G#2", 424},  {"e5", "A2", 401},  {"a0", "A2", 401},   {"a1", "A#2", 378},
    {"a2", "B2", 357},   {"a3", "C3", 337},  {"a4", "C#3", 318},  {"a5", "D3", 300},
    {"d0", "D3", 300},   {"d1", "D#3", 283}, {"d2", "E3", 267},   {"d3", "F3", 252},
    {"d4", "F#3", 238},  {"d5", "G3", 224},  {"g0", "G3", 224},   {"g1", "G#3", 212},
    {"g2", "A3", 200},   {"g3", "A#3", 189}, {"g4", "B3", 178},   {"g5", "C4", 168},
    {"b0", "B3", 178},   {"b1", "C4", 168},  {"b2", "C#4", 159},  {"b3", "D4", 150},
    {"b4", "D#4", 142},  {"b5", "E4", 134},  {"he0", "E4", 134},  {"he1", "E#4", 126},
    {"he2", "F#4", 119}, {"he3", "G4", 112}, {"he4", "G#4", 106}, {"he5", "A4", 100},
}};

constexpr int fretsperstring = 6;

struct Span {
    int start, size;
};

// Columns by fret, rows by string (low E first); frets 0 and 1 and touching rows share a pixel.
constexpr std::array<Span, fretsperstring> columns{
    {{40, 25}, {64, 105}, {184, 89}, {288, 81}, {384, 81}, {480, 73}}};
constexpr std::array<Span, 6> rows{{{144, 25}, {120, 25}, {104, 17}, {80, 17}, {56, 25}, {40, 17}}};

constexpr std::array<FretPosition, fretpositioncount> maketable() {
    std::array<FretPosition, fretpositioncount> table{};
    for (int i = 0; i < fretpositioncount; ++i) {
        const int string = i / fretsperstring;
        const int fret = i % fretsperstring;
        const auto& e = entries[static_cast<std::size_t>(i)];
        const Span column = columns[static_cast<std::size_t>(fret)];
        const Span row = rows[static_cast<std::size_t>(string)];
        table[static_cast<std::size_t>(i)] = {static_cast<std::uint16_t>(firstfret + i),
                                              e.name,
                                              e.notename,
                                              e.stringlength,
                                              string,
                                              fret,
                                              {column.start, row.start, column.size, row.size}};
    }
    return table;
}

constexpr std::array<FretPosition, fretpositioncount> table = maketable();

} // namespace

const FretPosition* fretposition(std::uint16_t code) {
    if (code < firstfret || code > lastfret) return nullptr;
    return &table[code - firstfret];
}

std::string_view notename(std::uint16_t code) {
    const FretPosition* position = fretposition(code);
    return position ? position->notename : std::string_view{};
}

std::uint16_t clampcode(std::uint16_t code) {
    return code < firstfret ? firstfret : code > lastfret ? lastfret : code;
}

int stringlength(std::uint16_t code) {
    return fretposition(clampcode(code))->stringlength;
}

std::optional<std::uint16_t> codeat(int x, int y) {
    // From the highest code down, so that the higher of two overlapping positions wins.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->rect.contains(x, y)) return it->code;
    return std::nullopt;
}

} // namespace plectora
