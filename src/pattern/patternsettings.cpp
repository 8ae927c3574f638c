/*
 * Turns the raw numbers of a pattern file into settings within their limits. Tempo and shuffle are
 * validated as text, which also yields what their fields show. The other values are limited or
 * reduced to flags here.
 */
#include "pattern/patternsettings.h"

#include <algorithm>

#include "pattern/fieldrules.h"

namespace plectora {

namespace {

// The only modes that note entry knows.
constexpr auto lastadvancemode = static_cast<std::uint16_t>(advancemodes::checkedsteps);

} // namespace

PatternSettings applystoredsettings(const StoredSettings& stored) {
    const ValidatedField tempo = validatetempo(std::to_string(stored.tempo));
    // A stored 65535 wraps to -1 and so becomes 0, not 50.
    const ValidatedField shuffle = validateshuffle(std::to_string(stored.shuffle));
    return {tempo.text,
            tempo.value,
            shuffle.text,
            shuffle.value,
            std::min(stored.globaldamp, static_cast<std::uint16_t>(mostdamp)),
            stored.outputtype == 0,
            stored.material != 0,
            stored.advancemode > lastadvancemode ? advancemodes::off : stored.advancemode,
            fileversion(stored.version)};
}

} // namespace plectora
