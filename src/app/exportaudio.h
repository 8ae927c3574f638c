#pragma once
// "Export audio...": the bar as a WAV, FLAC or AIFF file, byte for byte what plectora-render
// writes for the pattern Save would store and the program's burst, without ending the program.
#include "encoding/outputformat.h"
#include "view/mainmodel.h"
#include <string>

namespace plectora {

// The format a chosen name gives, or fallback (the dialog's file type) for a name whose
// extension names no sound format.
OutputFormat soundformatfor(const std::string& path, OutputFormat fallback);

// Validates the two fields as Render and go does, then writes the file atomically. The sample
// file and the pattern file are refused ("File access denied"), and so is a name whose
// extension is not format's. Throws FileError, or
// std::runtime_error when the file cannot be encoded.
void exportaudio(MainModel& m, const std::string& path, OutputFormat format);

} // namespace plectora
