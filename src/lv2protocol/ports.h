#pragma once
// The plugin's ports, as its Turtle states them: the plugin, the tests' hosts and the Turtle
// check (scripts/lv2-turtle.sh, through plectora-lv2-ports) all take them from here.
#include "lv2protocol/patchwriter.h"
#include "lv2protocol/protocol.h"
#include <cstdint>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>

namespace plectora::protocol {

// The controls come after the first three ports, so that sessions saved before them load.
enum class Port : std::uint32_t {
    control = 0,
    notify = 1,
    out = 2,
    level = 3,
    follow = 4,
    change = 5,
    latch = 6,
    key = 7,
    midiout = 8,
};

struct PortLayout {
    Port index;
    const char* symbol;
    const char* direction;     // lv2:InputPort or lv2:OutputPort
    const char* type;          // atom:AtomPort, lv2:AudioPort or lv2:ControlPort
    std::uint32_t minimumsize; // rsz:minimumSize of the buffer, in bytes; 0: none stated
};

// The bytes of an event on the notify port that carries a patch:Set: its time, then the
// patch:Set with its header.
constexpr std::uint32_t notifyeventsize(std::uint32_t valuesize) {
    return sizeof(LV2_Atom_Event::time) + patchsetsize(valuesize);
}
// The notify port's buffer holds a block's worst news at once: the longest path, the
// pattern's bytes and the step. A message that does not fit waits for the next block.
inline constexpr std::uint32_t notifyminimum = 4096;
static_assert(sizeof(LV2_Atom_Sequence) + notifyeventsize(maxpath + 1) +
                  notifyeventsize(patternsize) + notifyeventsize(sizeof(std::int32_t)) <=
              notifyminimum);

inline constexpr PortLayout ports[] = {
    {Port::control, "control", LV2_CORE__InputPort, LV2_ATOM__AtomPort, 0},
    {Port::notify, "notify", LV2_CORE__OutputPort, LV2_ATOM__AtomPort, notifyminimum},
    {Port::out, "out", LV2_CORE__OutputPort, LV2_CORE__AudioPort, 0},
    {Port::level, "level", LV2_CORE__InputPort, LV2_CORE__ControlPort, 0},
    {Port::follow, "follow", LV2_CORE__InputPort, LV2_CORE__ControlPort, 0},
    {Port::change, "change", LV2_CORE__InputPort, LV2_CORE__ControlPort, 0},
    {Port::latch, "latch", LV2_CORE__InputPort, LV2_CORE__ControlPort, 0},
    {Port::key, "key", LV2_CORE__InputPort, LV2_CORE__ControlPort, 0},
    {Port::midiout, "midiout", LV2_CORE__OutputPort, LV2_ATOM__AtomPort, 0},
};

constexpr std::uint32_t index(Port port) {
    return static_cast<std::uint32_t>(port);
}

} // namespace plectora::protocol
