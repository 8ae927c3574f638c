#pragma once
// "Export MIDI...": the pattern as a MIDI file beside the host's two files, which it never
// writes, and without ending the program.
#include "view/mainmodel.h"
#include <string>

namespace plectora {

// Validates the two fields as Render and go does, then writes the bar as a MIDI file at path,
// atomically. The sample file and the pattern file are refused ("File access denied"), and
// so is a name that does not end in .mid or .midi. Throws FileError or std::runtime_error.
void exportmidi(MainModel& m, const std::string& path);

} // namespace plectora
