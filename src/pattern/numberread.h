#pragma once
// The one conversion of a text to a signed 32-bit number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace plectora {

struct NumberRead {
    bool ok;            // the whole text is one number that fits
    std::int32_t value; // on error: the value that callers ignoring the error take
};

// Leading spaces, then an optional sign and decimal digits, or "$" and hexadecimal digits.
// On error, value holds the digits read before the first character that does not fit,
// without the sign (0 if none); a number beyond the 32-bit range saturates to INT32_MAX.
NumberRead readnumber(std::string_view text);

// readnumber(text).value: for callers that ignore the error.
inline std::int32_t readnumberlenient(std::string_view text) {
    return readnumber(text).value;
}

// The value only when the whole text is one number that fits: for a command line, where a
// mistyped number is an error, not the value its leading digits give.
inline std::optional<std::int32_t> readnumberstrict(std::string_view text) {
    const NumberRead read = readnumber(text);
    return read.ok ? std::optional<std::int32_t>(read.value) : std::nullopt;
}

} // namespace plectora
