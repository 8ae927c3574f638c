#pragma once
// The main window's components in their numbered order.
#include "pattern/notetable.h"
#include <array>
#include <optional>
#include <string_view>

namespace plectora {

constexpr int componentcount = 158;

// Component k of the main window is componentnames[k].
inline constexpr std::array<std::string_view, componentcount> componentnames = {
    "uphammer", "downhammer", "upimage", "downimage", "Label4", "renderbutton", "Label1",
    "timbrebutton", "label6", "Label5", "spareledon", "spareledoff", "steelled", "nylonled",
    "curson", "cursoff", "Label2", "Outputbutton", "loopled", "decayled", "Label3", "Label7",
    "Label8", "Label9", "Label13", "Label14", "Label15", "Bevel1", "hammerbutton", "hammerled",
    "Bevel3", "advbutton", "advledall", "advledmark", "Label10", "Label11", "Label12", "fretpanel",
    "fretboard",
    // 39 to 74: the fret positions, whose numbers are their note codes
    "E0", "E1", "E2", "E3", "e4", "e5", "a0", "a1", "a2", "a3", "a4", "a5", "d0", "d1", "d2", "d3",
    "d4", "d5", "g0", "g1", "g2", "g3", "g4", "g5", "b0", "b1", "b2", "b3", "b4", "b5", "he0",
    "he1", "he2", "he3", "he4", "he5",
    // 75 to 77
    "Speed", "Panel2", "Image1",
    // 78 to 93
    "Step1text", "step2text", "step3text", "step4text", "step5text", "step6text", "step7text",
    "step8text", "step9text", "step10text", "step11text", "step12text", "step13text", "step14text",
    "step15text", "step16text",
    // 94 to 109: the blocks were laid out out of step order
    "step2block", "step15block", "step13block", "step12block", "step11block", "step10block",
    "step9block", "step8block", "step7block", "step6block", "step5block", "step4block",
    "step3block", "step14block", "step1block", "step16block",
    // 110 to 125
    "curs1", "curs16", "curs2", "curs3", "curs4", "curs5", "curs6", "curs7", "curs10", "curs8",
    "curs9", "curs11", "curs12", "curs13", "curs14", "curs15",
    // 126 to 141
    "pitchlabel1", "pitchlabel2", "pitchlabel3", "pitchlabel4", "pitchlabel5", "pitchlabel6",
    "pitchlabel7", "pitchlabel8", "pitchlabel9", "pitchlabel10", "pitchlabel11", "pitchlabel12",
    "pitchlabel13", "pitchlabel14", "pitchlabel15", "pitchlabel16",
    // 142 to 157
    "Shuffle", "globaldampbar", "dampenpopup", "localdampbar", "MainMenu1", "File1", "clear",
    "Renderandgo1", "Cancel1", "Transpose1", "NothingYet1", "Randomall", "mixupnotes",
    "SynchronizetempowithTu1", "About1", "AboutPlectora1"};

constexpr std::optional<int> componentnumber(std::string_view name) {
    for (int k = 0; k < componentcount; ++k)
        if (componentnames[static_cast<std::size_t>(k)] == name) return k;
    return std::nullopt;
}

// The fret positions are numbered by their note codes.
static_assert(componentnumber("E0") == firstfret && componentnumber("he5") == lastfret);

// Step k's pitch label is component pitchbase + k.
constexpr int pitchbase = *componentnumber("pitchlabel1") - 1;

} // namespace plectora
