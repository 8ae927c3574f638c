/*
 * Turns what the window shows into stored settings, from which storedbytes and storedbar build the
 * pattern's bytes and a loaded bar.
 */
#include "app/storedpattern.h"

#include "pattern/fieldrules.h"
#include "pattern/numberread.h"

namespace plectora {

namespace {

// Keeps the value modulo 65536, so -1 becomes 65535 and 65537 becomes 1.
std::uint16_t lowbits(std::int32_t value) {
    return static_cast<std::uint16_t>(value);
}

// A field's text read back as Render and go reads it once it has validated the field.
std::uint16_t storedfield(const ValidatedField& field) {
    return lowbits(readnumberlenient(field.text));
}

} // namespace

StoredSettings windowsettings(const MainModel& m) {
    StoredSettings stored;
    stored.material = m.settings.nylon ? 1 : 0;
    stored.tempo = storedfield(validatetempo(m.view.speedtext));
    stored.shuffle = storedfield(validateshuffle(m.view.shuffletext));
    stored.globaldamp = lowbits(m.view.globaldampbar);
    // The sense is reversed here: a looped bar is stored as 0, a decaying one as 1.
    stored.outputtype = m.settings.loopmode ? 0 : 1;
    stored.version = currentfileversion;
    stored.advancemode = lowbits(m.settings.advancemode);
    return stored;
}

PatternBytes storedbytes(const MainModel& m) {
    return encodepattern(packsettings(m.pattern, windowsettings(m)));
}

LoadedBar storedbar(const MainModel& m) {
    const StoredSettings settings = windowsettings(m);
    // One snapshot serves both the packed records and loadbar, so the two agree.
    return loadbar(packsettings(m.pattern, settings), settings);
}

} // namespace plectora
