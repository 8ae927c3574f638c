#include "fileio/fileerror.h"

#include <cerrno>
#include <sys/stat.h>

#include "fileio/pathparts.h"

namespace plectora {

namespace {

bool isfolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string fileerrormessage(int oserror, const std::string& path) {
    switch (oserror) {
    case ENOENT:
        // The same number reports a missing file and a missing folder on the way to it.
        return !path.empty() && isfolder(folderof(path)) ? "File not found" : "Invalid filename";
    case ENOTDIR:
    case ENAMETOOLONG:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case ENXIO:  // a pipe that nobody reads
    case ENODEV: // a pipe, a device or a socket where a file was wanted
        return "File access denied";
    case ENOSPC:
    case EDQUOT:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(oserror);
    }
}

int notafileerror(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : ENODEV;
}

FileError FileError::readbeyondend() {
    return FileError("Read beyond end of file");
}

FileError FileError::shortwrite() {
    return FileError("Disk full");
}

} // namespace plectora
