#pragma once
// What plectora-render writes: the raw sample file, an audio file or a MIDI file.
#include <optional>
#include <string>

namespace plectora {

enum class OutputFormat { raw, wav, flac, aiff, midi };

// The format a --format value names ("raw", "wav", "flac", "aiff", "midi"), if any.
std::optional<OutputFormat> formatnamed(const std::string& name);

// The format a file name's extension names, in any case: .wav, .flac, .aiff, .mid or .midi;
// raw for .raw, .pcm and a name without an extension. None for any other extension, whose
// bytes would be taken for what they are not.
std::optional<OutputFormat> formatofname(const std::string& path);

} // namespace plectora
