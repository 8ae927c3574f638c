/*
 * Turns text into a signed 32-bit number in a single pass. Spaces and a prefix are skipped first,
 * then digits are gathered in 64 bits, and the range check for the base comes last. A failed read
 * still carries a number, because lenient callers look at the value alone.
 */
#include "pattern/numberread.h"

#include <limits>

namespace plectora {

namespace {

constexpr std::uint64_t beyond32bits = std::uint64_t{1} << 32;
constexpr std::int32_t saturated = std::numeric_limits<std::int32_t>::max();

int digitvalue(char c, int base) {
    int digit = base;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

} // namespace

NumberRead readnumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return {false, 0};
    int base = 10;
    bool negative = false;
    if (text[i] == '$') {
        base = 16;
        ++i;
    } else if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    // Stops growing once past 32 bits, so that long digit strings cannot overflow it.
    std::uint64_t magnitude = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        const int digit = digitvalue(text[i], base);
        if (digit < 0) break;
        if (magnitude < beyond32bits)
            magnitude =
                magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    // A trailing space counts as unread text, so "12 " fails but still gives 12.
    const bool complete = digits > 0 && i == text.size();
    if (base == 16) {
        if (magnitude >= beyond32bits) return {false, saturated};
        // Hexadecimal is taken as a bit pattern, so "$FFFFFFFF" is a good read of -1.
        return {complete, static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude))};
    }
    // The negative side reaches one further: "-2147483648" is accepted, while "2147483648" fails
    // and gives 2147483647.
    const std::uint64_t limit = negative ? std::uint64_t{saturated} + 1 : std::uint64_t{saturated};
    if (complete && magnitude <= limit)
        return {true, static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                                         : static_cast<std::int64_t>(magnitude))};
    // The sign is lost here: "-5x" gives 5.
    return {false, magnitude <= std::uint64_t{saturated} ? static_cast<std::int32_t>(magnitude)
                                                         : saturated};
}

} // namespace plectora
