/*
 * Checks the target, validates the fields, then writes the bar, passing the pattern file's stem
 * along: "riff" for "songs/riff.pat".
 */
#include "app/exportmidi.h"

#include "app/exporttarget.h"
#include "editor/editing.h"
#include "synth/midifile.h"
#include <filesystem>

namespace plectora {

void exportmidi(MainModel& m, const std::string& path) {
    refuseownfiles(m, path);
    refusewrongname(path, OutputFormat::midi);
    validatefields(m);
    savemidifile(path, m.pattern, barsettings(m.settings),
                 std::filesystem::path(m.host.patternfile).stem().string());
}

} // namespace plectora
