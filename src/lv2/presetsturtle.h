#pragma once
// The factory patterns as the plugin's presets: Turtle that a host's preset menu lists.
#include "pattern/factoryriffs.h"
#include <string>

namespace plectora::lv2 {

// One preset for each riff, its state the riff's pattern bytes and the plugin's own seed.
std::string presetsturtle(std::span<const FactoryRiff> riffs);

} // namespace plectora::lv2
