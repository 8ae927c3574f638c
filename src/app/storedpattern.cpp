/*
 * Turns the model's state into stored settings, encoded bytes or a loaded bar. windowsettings
 * gathers the values, and the other two pack them with the pattern, so both go through the same
 * packing.
 */
#include "app/storedpattern.h"

#include "pattern/fieldrules.h"

namespace plectora {

namespace {

// Keeps the value modulo 65536: -1 becomes 65535, and 65536 becomes 0.
std::uint16_t lowbits(std::int32_t value) {
    return static_cast<std::uint16_t>(value);
}

} // namespace

StoredSettings windowsettings(const MainModel& m, FieldReading fields) {
    const bool validated = fields == FieldReading::validated;
    StoredSettings stored;
    stored.material = m.settings.nylon ? 1 : 0;
    stored.tempo = lowbits(validated ? validatetempo(m.view.speedtext).value : m.settings.tempo);
    stored.shuffle =
        lowbits(validated ? validateshuffle(m.view.shuffletext).value : m.settings.shuffle);
    stored.globaldamp = lowbits(m.view.globaldampbar);
    stored.outputtype = m.settings.loopmode ? 0 : 1;
    stored.version = currentfileversion;
    stored.advancemode = lowbits(m.settings.advancemode);
    return stored;
}

PatternBytes storedbytes(const MainModel& m, FieldReading fields) {
    return encodepattern(packsettings(m.pattern, windowsettings(m, fields)));
}

LoadedBar storedbar(const MainModel& m) {
    // Gathered once, so the packed records and the settings passed beside them agree.
    const StoredSettings settings = windowsettings(m);
    return loadbar(packsettings(m.pattern, settings), settings);
}

} // namespace plectora
