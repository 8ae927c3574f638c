/*
 * Picks export names and refuses unfit targets. Both refusals report by throwing, so an export has
 * to call them before it writes.
 */
#include "app/exporttarget.h"

#include "fileio/fileerror.h"
#include "fileio/samefile.h"
#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace plectora {

std::string exportname(const std::string& patternfile, const std::string& extension) {
    if (patternfile.empty()) return "Untitled" + extension;
    // Replaces the last extension alone: "songs/riff.v2.pat" with ".mid" gives
    // "songs/riff.v2.mid".
    return std::filesystem::path(patternfile).replace_extension(extension).string();
}

void refuseownfiles(const MainModel& m, const std::string& path) {
    if (samefile(path, m.host.samplefile) || samefile(path, m.host.patternfile))
        throw FileError(EACCES, path);
}

void refusewrongname(const std::string& path, OutputFormat format) {
    // A name without a known format gives an empty optional, which equals no format, so it is
    // refused too.
    if (formatofname(path) == format) return;
    const std::string rule = format == OutputFormat::midi
                                 ? "a MIDI file's name ends in .mid or .midi"
                                 : "a sound file's name ends in .wav, .flac or .aiff";
    throw std::runtime_error("Can't export '" + std::filesystem::path(path).filename().string() +
                             "': " + rule);
}

} // namespace plectora
