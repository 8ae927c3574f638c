#pragma once
// What the plugin, its UI library and the editor say to each other: the URIs of the plugin,
// its UIs and its properties, and the layout of each message's body. The plugin and the UI
// library carry these bodies in atoms, the UI library and the editor in packets
// (lv2ui/editorprotocol.h).
#include "pattern/patternfile.h"
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace plectora::protocol {

#define PLECTORA_LV2_URI "urn:plectora:lv2"
inline constexpr const char* pluginuri = PLECTORA_LV2_URI;
// The UI library's three UIs: an external UI, one shown through ui:showInterface, and an X11
// UI inside the host's window.
inline constexpr const char* editoruri = PLECTORA_LV2_URI "#editor";
inline constexpr const char* editorwindowuri = PLECTORA_LV2_URI "#editor-window";
inline constexpr const char* editorembeddeduri = PLECTORA_LV2_URI "#editor-embedded";
// The pattern file, an atom:Path: set by the host, told by the plugin, kept by the state.
inline constexpr const char* patternuri = PLECTORA_LV2_URI "#pattern";
// The pattern's bytes, an atom:Chunk of patternsize (from the plugin, 0 bytes: none yet).
inline constexpr const char* patternbytesuri = PLECTORA_LV2_URI "#patternbytes";
// The state's seed of the noise burst, an atom:Long.
inline constexpr const char* seeduri = PLECTORA_LV2_URI "#seed";
// The state's digest of the pattern file's bytes as the plugin last read them before the
// state was saved, an atom:Long.
inline constexpr const char* filedigesturi = PLECTORA_LV2_URI "#patternfiledigest";
// The step the host is playing, an atom:Int (see validstep), told to the editor.
inline constexpr const char* stepuri = PLECTORA_LV2_URI "#step";
// A note preview from the editor, an atom:Chunk of previewsize (see Preview).
inline constexpr const char* previewuri = PLECTORA_LV2_URI "#preview";
// The editor's Play bar, an atom:Int: 1 auditions the bar while the host is stopped, in the
// chord in force, 0 ends the audition.
inline constexpr const char* auditionuri = PLECTORA_LV2_URI "#audition";
// A factory preset's URI is this followed by its riff's id.
inline constexpr const char* presetprefix = PLECTORA_LV2_URI "#preset-";
#undef PLECTORA_LV2_URI

// The longest pattern path the plugin takes, in bytes before its NUL.
inline constexpr std::size_t maxpath = 2048;

// A pattern: the pattern file's 128 bytes.
inline constexpr std::size_t patternsize = patternfilesize;

// The step played: 1 to stepcount, 0 when nothing plays.
constexpr bool validstep(int step) {
    return step >= 0 && step <= stepcount;
}

// A note preview: the step entered (1 to stepcount), then the pattern's bytes.
struct Preview {
    int step;
    PatternBytes bytes;
};
inline constexpr std::size_t previewsize = 1 + patternsize;
using PreviewBytes = std::array<std::uint8_t, previewsize>;

inline PreviewBytes packpreview(const Preview& preview) {
    PreviewBytes body{};
    body[0] = static_cast<std::uint8_t>(preview.step);
    std::copy(preview.bytes.begin(), preview.bytes.end(), body.begin() + 1);
    return body;
}

// Nothing when size is not previewsize or the step is none.
inline std::optional<Preview> readpreview(const std::uint8_t* body, std::size_t size) {
    if (size != previewsize || !isstep(body[0])) return std::nullopt;
    Preview preview{body[0], {}};
    std::copy(body + 1, body + previewsize, preview.bytes.begin());
    return preview;
}

} // namespace plectora::protocol
