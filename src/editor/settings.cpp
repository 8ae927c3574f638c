/*
 * Handles the tempo, shuffle, material and output controls, writing each setting and then what
 * displays it. SpeedChange and changeshuffle put the validated value in the field, the settings
 * and the pattern alike, whereas dotemposync leaves the pattern to the next SpeedChange.
 */
#include <string>

#include "editor/editing.h"
#include "pattern/fieldrules.h"

namespace plectora {

void SpeedChange(MainModel& m) {
    ValidatedField f = validatetempo(m.view.speedtext);
    m.view.speedtext = std::move(f.text);
    m.settings.tempo = f.value;
    m.pattern.step(1).setting = static_cast<std::uint16_t>(f.value);
}

void changeshuffle(MainModel& m) {
    ValidatedField f = validateshuffle(m.view.shuffletext);
    m.view.shuffletext = std::move(f.text);
    m.settings.shuffle = f.value;
    m.pattern.step(2).setting = static_cast<std::uint16_t>(f.value);
}

void validatefields(MainModel& m) {
    SpeedChange(m);
    changeshuffle(m);
}

void dotemposync(MainModel& m) {
    // Not clamped here: the next validation of the field does that.
    m.settings.tempo = static_cast<std::int16_t>(m.host.hosttempo);
    // SpeedChange reads the tempo from this text, so without this line it would bring the old one
    // back.
    m.view.speedtext = std::to_string(m.settings.tempo);
}

void changestringtype(MainModel& m) {
    m.settings.nylon = !m.settings.nylon;
    m.dostringleds();
}

void changeendtype(MainModel& m) {
    m.settings.loopmode = !m.settings.loopmode;
    m.doendleds();
}

} // namespace plectora
