#pragma once
// Validation of the tempo and shuffle texts: clamping, leaving a text in range as typed.
#include <cstdint>
#include <string>
#include <string_view>

namespace plectora {

// The values a field gives, both ends included.
struct FieldRange {
    std::int16_t least;
    std::int16_t most;
};
inline constexpr FieldRange temporange{30, 303};
inline constexpr FieldRange shufflerange{0, 50};

struct ValidatedField {
    std::string text;   // what the field shows afterwards
    std::int16_t value; // the setting it gives
};

// Below 30 becomes "30", above 303 "303"; the value is the low 16 bits of the result.
ValidatedField validatetempo(std::string_view text);
// Tested after wrapping to 16 bits: below 0 becomes "0", above 50 "50".
ValidatedField validateshuffle(std::string_view text);

} // namespace plectora
