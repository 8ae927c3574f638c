#include "app/exporttarget.h"

#include "fileio/fileerror.h"
#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace plectora {

namespace {

namespace fs = std::filesystem;

// The same file by another name too: through a link, or relative to the working folder.
bool samefile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code errora, errorb;
    if (fs::equivalent(a, b, errora)) return true;
    const fs::path canonicala = fs::weakly_canonical(a, errora);
    const fs::path canonicalb = fs::weakly_canonical(b, errorb);
    return !errora && !errorb && canonicala == canonicalb;
}

} // namespace

std::string exportname(const std::string& patternfile, const std::string& extension) {
    if (patternfile.empty()) return "Untitled" + extension;
    return fs::path(patternfile).replace_extension(extension).string();
}

void refuseownfiles(const MainModel& m, const std::string& path) {
    if (samefile(path, m.host.samplefile) || samefile(path, m.host.patternfile))
        throw FileError(EACCES, path);
}

void refusewrongname(const std::string& path, OutputFormat format) {
    if (outputformat(path, std::nullopt) == format) return;
    const std::string rule = format == OutputFormat::midi
                                 ? "a MIDI file's name ends in .mid or .midi"
                                 : "a sound file's name ends in .wav, .flac or .aiff";
    throw std::runtime_error("Can't export '" + fs::path(path).filename().string() + "': " + rule);
}

} // namespace plectora
