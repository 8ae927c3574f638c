#include "app/exporttarget.h"

#include "fileio/fileerror.h"
#include "fileio/samefile.h"
#include <cerrno>
#include <filesystem>

namespace plectora {

std::string exportname(const std::string& patternfile, const std::string& extension) {
    if (patternfile.empty()) return "Untitled" + extension;
    return std::filesystem::path(patternfile).replace_extension(extension).string();
}

void refuseownfiles(const MainModel& m, const std::string& path) {
    if (samefile(path, m.host.samplefile) || samefile(path, m.host.patternfile))
        throw FileError(EACCES, path);
}

} // namespace plectora
