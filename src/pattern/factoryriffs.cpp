/*
 * Keeps the factory riffs as short texts and turns one into a pattern or its settings when asked.
 * Building a pattern splits the text at spaces and reads each token into one step: damping first,
 * then the hammer mark, then the fret name looked up in the note table. The texts are not checked
 * at compile time, so a mistake in one shows as an exception when its pattern is built.
 */
#include "pattern/factoryriffs.h"

#include "pattern/notetable.h"
#include <array>
#include <charconv>
#include <stdexcept>
#include <string>

namespace plectora {

namespace {

// Each riff keeps to one key, so that a chord it is moved into is heard as that chord.
constexpr std::array riffs{
    FactoryRiff{"folk-picking", "Folk picking (C)", 104, 0, false,
                "a3 . g0 b1 d2 . g0 he0 a3 . g0 b1 d2 b1 g0 he0"},
    FactoryRiff{"blues-shuffle", "Blues shuffle (E)", 92, 33, false,
                "E0:2 .:6 .:6 e4:2 a2:2 .:6 .:6 a4:2 d0:2 .:6 .:6 a4:2 a2:2 .:6 .:6 e4:2"},
    FactoryRiff{"funk-sixteenths", "Funk sixteenths (E minor)", 100, 0, false,
                "d2:3 d2:14 .:16 d2:14 d5:3 .:16 d2:14 g2:3 ~g4:3 .:16 g2:3 d5:14 d2:3 d2:14 "
                "d0:3 d2:14"},
    FactoryRiff{"offbeat-skank", "Off-beat skank (A minor)", 76, 0, false,
                "a0:6 .:16 he0:12 .:16 .:16 .:16 he0:12 .:16 .:16 .:16 b1:12 .:16 .:16 .:16 "
                "he0:12 .:16"},
    FactoryRiff{"nylon-arpeggio", "Nylon arpeggio (A minor)", 84, 0, true,
                "a0 d2 g2 b1 he0 b1 g2 d2 a0 d2 g2 b1 he0 b1 g2 d2"},
    FactoryRiff{"rock-eighths", "Rock eighths, palm-muted (E)", 128, 0, false,
                "E0:10 . E0:10 . E0:10 . E0:10 . E3:4 . E0:10 . a0:4 . E0:10 ."},
    FactoryRiff{"bossa-nova", "Bossa nova (C)", 136, 0, true,
                "a3:2 . . he0:6 . b1:6 E3:2 . a3:2 . he0:6 . . b1:6 E3:2 ."},
    FactoryRiff{"country-bass", "Country boom-chick (G)", 116, 0, false,
                "E3:2 . b0:12 .:14 a5:2 . b0:12 .:14 E3:2 . b3:12 .:14 a0:2 ~a2:2 b0:12 .:14"},
    FactoryRiff{"surf-tremolo", "Surf tremolo (E minor)", 150, 0, false,
                "he0:6 he0:6 he0:6 he0:6 b3:6 b3:6 b3:6 b3:6 b1:6 b1:6 b1:6 b1:6 b0:6 b0:6 b0:6 "
                "b0:6"},
    FactoryRiff{"phrygian-run", "Phrygian run (E)", 112, 0, true,
                "E0 d2 d3 d2 E1 d3 d5 d3 E3 d5 ~g1 g2 E1 d3 d2 ."},
    FactoryRiff{"ballad-picking", "Ballad picking (D)", 70, 0, false,
                "d0 g2 b3 he2 b3 g2 d0 g2 a0 g2 b2 he0 b2 g2 a0 g2"},
    FactoryRiff{"swing-walk", "Swing walking line (G)", 120, 33, false,
                "E3:3 . . a2:3 a3:3 . . a4:3 d0:3 . . a4:3 a3:3 . . a2:3"},
};

// Names are compared with their case, as the note table spells them: the low string has "E3" but
// "e4". The loop stays within the table's codes, so the position it looks up is there.
std::uint16_t codenamed(std::string_view name) {
    for (std::uint16_t code = firstfret; code <= lastfret; ++code)
        if (fretposition(code)->name == name) return code;
    throw std::invalid_argument("no fret position is named '" + std::string(name) + "'");
}

std::int8_t dampof(std::string_view text) {
    int damp = -1;
    // The whole text has to be a number: "12x" stops before its end and an empty text gives an
    // error, so both throw.
    const auto [end, error] = std::from_chars(text.begin(), text.end(), damp);
    if (error != std::errc{} || end != text.end() || damp < 0 || damp > mostdamp)
        throw std::invalid_argument("damping '" + std::string(text) + "' is not 0 to 16");
    return static_cast<std::int8_t>(damp);
}

TStepRec stepof(std::string_view token) {
    TStepRec step;
    // A step that does not play still carries a valid fret code, the lowest one.
    step.note = firstfret;
    // The damping comes off first, so that the rest can be compared whole: "~g4:3" gives damping
    // 3, then a hammer-on, then the name "g4".
    if (const std::size_t colon = token.find(':'); colon != std::string_view::npos) {
        step.damp = dampof(token.substr(colon + 1));
        token = token.substr(0, colon);
    }
    // Tested before the hammer mark, so "~." is looked up as a fret named "." and throws.
    if (token == ".") return step;
    if (token.starts_with('~')) {
        step.hammer = 1;
        token.remove_prefix(1);
    }
    step.note = codenamed(token);
    step.level = levelon;
    return step;
}

} // namespace

// The span looks into a constant table that lasts as long as the program, so callers may keep it.
std::span<const FactoryRiff> factoryriffs() {
    return riffs;
}

Pattern factorypattern(const FactoryRiff& riff) {
    Pattern pattern;
    defaultpattern(pattern);
    std::string_view rest = riff.steps;
    int k = 0;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        const std::string_view token = rest.substr(0, space);
        // The last token has no space after it; the rest then becomes empty, which ends the loop.
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        if (token.empty()) continue;
        // A seventeenth token stops the loop before anything is written past step 16. The count is
        // then 17, so the check below refuses a text that is too long as well as one too short.
        if (++k > stepcount) break;
        pattern.step(k) = stepof(token);
    }
    if (k != stepcount)
        throw std::invalid_argument(std::string(riff.id) + ": " + std::to_string(k) +
                                    " steps, not 16");
    // A "~" on the first token is read like any other and refused only here, once the place of the
    // step is known.
    if (pattern.step(1).hammer)
        throw std::invalid_argument(std::string(riff.id) + ": step 1 is plucked");
    return pattern;
}

StoredSettings factorysettings(const FactoryRiff& riff) {
    // Fields not set here keep the defaults of StoredSettings.
    StoredSettings settings;
    settings.material = riff.nylon ? 1 : 0;
    settings.tempo = riff.tempo;
    settings.shuffle = riff.shuffle;
    return settings;
}

} // namespace plectora
