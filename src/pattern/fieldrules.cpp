#include "pattern/fieldrules.h"

#include <utility>

#include "pattern/numberread.h"

namespace plectora {

namespace {

std::int16_t low16(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

// The text as it ends up, read again: a text left as typed keeps its leading number.
ValidatedField settle(std::string text) {
    const std::int16_t value = low16(readnumberlenient(text));
    return {std::move(text), value};
}

} // namespace

ValidatedField validatetempo(std::string_view text) {
    const std::int32_t typed = readnumberlenient(text);
    if (typed < temporange.least) return settle(std::to_string(temporange.least));
    if (typed > temporange.most) return settle(std::to_string(temporange.most));
    return settle(std::string(text));
}

ValidatedField validateshuffle(std::string_view text) {
    // Tested after wrapping, as the setting holds it.
    const std::int16_t typed = low16(readnumberlenient(text));
    if (typed < shufflerange.least) return settle(std::to_string(shufflerange.least));
    if (typed > shufflerange.most) return settle(std::to_string(shufflerange.most));
    return settle(std::string(text));
}

} // namespace plectora
