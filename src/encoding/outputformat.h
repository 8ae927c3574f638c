#pragma once
// What plectora-render writes: the raw sample file, an audio file or a MIDI file.
#include <optional>
#include <string>

namespace plectora {

enum class OutputFormat { raw, wav, flac, aiff, midi };

// The format a --format value names ("raw", "wav", "flac", "aiff", "midi"), if any.
std::optional<OutputFormat> formatnamed(const std::string& name);

// The chosen format if there is one; otherwise raw for "-" and elsewhere the extension's
// (.wav, .flac, .aiff, .mid or .midi in any case), raw for any other name.
OutputFormat outputformat(const std::string& path, std::optional<OutputFormat> chosen);

} // namespace plectora
