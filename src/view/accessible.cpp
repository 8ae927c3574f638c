/*
 * Puts the state of the main window into words, giving each block, label, fret, button and lamp a
 * text with its state and, for some, a hint on its use. spoken goes through the model once and
 * fills a fresh MainSpoken with the help of the small functions before it. The model is only read
 * and nothing is kept between calls, so the texts must be built anew after a change.
 */
#include "view/accessible.h"

#include "pattern/notetable.h"
#include "pattern/patternsettings.h"
#include "view/tooltips.h"

namespace plectora {

namespace {

// Indexed by FretPosition::string, so string 0 must be the low E.
constexpr std::array<std::string_view, 6> stringnames = {"low E", "A", "D", "G", "B", "high E"};

std::string stepname(int k) {
    return "Step " + std::to_string(k);
}

std::string notenamed(std::uint16_t code) {
    const std::string_view name = notename(code);
    return name.empty() ? "no note" : std::string(name);
}

// "Step 5, C3, plays, damping 7": what the block shows and what the step holds.
std::string blockname(const MainModel& m, int k) {
    const TStepRec& s = m.pattern.step(k);
    std::string name = stepname(k) + ", " + notenamed(s.note) + ", ";
    // Steps count from 1 and the view's arrays from 0, so step 5 has its fill at index 4. Whether
    // it plays is taken from the fill, the note and damping from the pattern.
    switch (m.view.blockfill[static_cast<std::size_t>(k - 1)]) {
    case BlockFill::lightgreen:
        name += "silent";
        break;
    case BlockFill::black:
        name += "plays";
        break;
    case BlockFill::grey:
        name += "plays, hammer-on";
        break;
    }
    return name + ", damping " + std::to_string(s.damp);
}

Spoken lamp(std::string_view caption, Lamp lamp, std::string_view description) {
    // Any state besides lit and dark is spoken as not shown; a lit Steel lamp gives "Steel lamp,
    // lit".
    const char* state = lamp == Lamp::lit ? "lit" : lamp == Lamp::dark ? "dark" : "not shown";
    return {std::string(caption) + " lamp, " + state, std::string(description)};
}

std::string_view advancename(std::int32_t mode) {
    switch (mode) {
    case advancemodes::eachstep:
        return "Each Step";
    case advancemodes::checkedsteps:
        return "Checked Steps";
    // Unknown values are spoken as off too.
    default:
        return "off";
    }
}

} // namespace

MainSpoken spoken(const MainModel& m) {
    MainSpoken s;
    const MainView& v = m.view;
    for (int k = 1; k <= stepcount; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        const bool current = v.cursorshown[i];
        s.stepblocks[i] = {blockname(m, k),
                           "Left button: on or off. Right button: the step's damping."};
        s.steptexts[i] = {stepname(k), current ? "The current step" : "Moves the step cursor here"};
        s.cursors[i] = {stepname(k) + (current ? " cursor, shown" : " cursor, not shown"), ""};
        const std::string& label = v.pitchlabel[i];
        // The label's - is replaced by a word, as a bare sign may not be read aloud.
        s.pitchlabels[i] = {stepname(k) + " note, " + (label == "-" ? "none" : label), ""};
    }
    for (std::uint16_t code = firstfret; code <= lastfret; ++code) {
        // Not checked for null, so fretposition must know every code from firstfret to lastfret;
        // widening the range means extending what it looks up.
        const FretPosition& p = *fretposition(code);
        const std::size_t i = static_cast<std::size_t>(code - firstfret);
        // Fret 0 is the open string: string 0 with fret 3 gives "low E string, fret 3".
        std::string where = std::string(stringnames[static_cast<std::size_t>(p.string)]) +
                            " string, " + (p.fret == 0 ? "open" : "fret " + std::to_string(p.fret));
        s.frets[i] = {std::string(p.notename) + ", " + where + (v.fretfilled[i] ? ", held" : ""),
                      "Left button: a plucked note. Right button: a hammer-on."};
    }
    // Placed by the button's enum value, so the order of these assignments does not matter.
    s.smallbuttons[static_cast<std::size_t>(PictureButtonId::hammerbutton)] = {
        "Hammer on", tooltips::hammerbutton};
    s.smallbuttons[static_cast<std::size_t>(PictureButtonId::advbutton)] = {
        "Auto Advance", "Now " + std::string(advancename(m.settings.advancemode)) +
                            "; cycles off, Each Step, Checked Steps"};
    s.smallbuttons[static_cast<std::size_t>(PictureButtonId::timbrebutton)] = {
        "String Material", m.settings.nylon ? "Now nylon" : "Now steel"};
    s.smallbuttons[static_cast<std::size_t>(PictureButtonId::Outputbutton)] = {
        "Output type", m.settings.loopmode ? "Now loop" : "Now decay"};
    // The lamps follow the view, whereas the button texts above read the settings.
    s.hammerled = lamp("Hammer on", v.hammerled, "Lit when the current step is a hammer-on");
    s.advledall = lamp("Each Step", v.advledall, "");
    s.advledmark = lamp("Checked Steps", v.advledmark, "");
    s.steelled = lamp("Steel", v.steelled, "");
    s.nylonled = lamp("Nylon", v.nylonled, "");
    s.loopled = lamp("Loop", v.loopled, tooltips::loop);
    s.decayled = lamp("Decay", v.decayled, tooltips::decay);
    s.playbutton = {v.barplaying ? "Stop" : "Play bar", "Space plays the bar or stops it"};
    const std::int32_t current = m.settings.currentstep;
    // A current step outside 1 to stepcount gets a text without a number: 5 gives "Step 5
    // damping", 0 gives "Step damping".
    s.localdampbar = {(current >= 1 && current <= stepcount ? stepname(current) + " damping"
                                                            : std::string("Step damping")),
                      "Local dampening"};
    return s;
}

} // namespace plectora
