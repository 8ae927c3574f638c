#pragma once
// Where an export may write: beside the program's own files, never over them.
#include "encoding/outputformat.h"
#include "view/mainmodel.h"
#include <string>

namespace plectora {

// The save dialog's suggestion: the pattern file's name with extension (".mid", ".wav") in
// place of its own, in the same folder; "Untitled" for a pattern without a file.
std::string exportname(const std::string& patternfile, const std::string& extension);

// Throws FileError ("File access denied") when path is the sample file or the pattern file,
// by whatever name.
void refuseownfiles(const MainModel& m, const std::string& path);

// Throws std::runtime_error ("Can't export 'riff.mp3': a MIDI file's name ends in .mid or
// .midi") unless path's extension names format, so that no file gets a name that belies it.
void refusewrongname(const std::string& path, OutputFormat format);

} // namespace plectora
