#pragma once
// What the tests' host and the fuzz host check of the plugin's notify port after each block:
// a sequence within the size it was told, of patch:Set events that lie within it, each with
// its properties within its object, and nothing written past that size; the same of its MIDI
// output, of note-ons and note-offs in the order of their frames, within the block.
#include "support/uridmap.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace plectora::testsupport {

// What the buffer holds past the size the plugin is told.
inline constexpr std::uint8_t notifycanary = 0xa5;

// Readies a buffer of size bytes (8-byte aligned) for a block: its header tells the plugin
// capacity bytes after it, and the rest holds canaries.
void preparenotify(std::uint8_t* buffer, std::size_t size, std::uint32_t capacity, UridMap& urids);
// What is wrong with what the plugin left in it, or nothing.
std::optional<std::string> notifyfault(const std::uint8_t* buffer, std::size_t size,
                                       std::uint32_t capacity, UridMap& urids);
std::optional<std::string> midifault(const std::uint8_t* buffer, std::size_t size,
                                     std::uint32_t capacity, UridMap& urids, std::uint32_t frames);

} // namespace plectora::testsupport
