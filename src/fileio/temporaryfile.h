#pragma once
// A file written beside its target and moved over it only once complete.
#include <string>
#include <sys/types.h>

namespace plectora {

// Where the file system allows it the file has no name until it is moved into place
// (O_TMPFILE), so a process killed while writing leaves nothing behind. Elsewhere it is
// named ".plectora-XXXXXX" in the target's folder and removed should the process be ended
// by SIGTERM or SIGINT, whichever thread takes the signal. Only SIGKILL (or a crash) while a
// named file is written, or in the moment between naming a finished unnamed file and renaming
// it over the target, leaves a ".plectora-XXXXXX" behind.
class TemporaryFile {
public:
    enum class Naming { unnamedwherepossible, named };

    TemporaryFile() = default;
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file, open for reading and writing, in folder with mode less the umask and
    // returns its descriptor; -1 with errno set when the folder takes no new file.
    int create(const std::string& folder, mode_t mode,
               Naming naming = Naming::unnamedwherepossible);
    int descriptor() const { return fd_; }
    // Gives the file the name target, replacing what was there, and closes it: 0 on success,
    // else the error number, and the file is still open and temporary.
    int moveto(const std::string& target);
    // Closes and removes the file.
    void discard() noexcept;

private:
    int createnamed(mode_t mode);
    int givename();
    int fd_ = -1;
    std::string folder_;
    std::string name_; // empty while the file has none
};

} // namespace plectora
