#pragma once
// Writes a file so that a failure never leaves the previous content damaged.
#include "fileio/fileerror.h"
#include "fileio/temporaryfile.h"
#include <cstddef>
#include <string>
#include <sys/stat.h>

namespace plectora {

// The data goes to a temporary file in the target's folder (see TemporaryFile), which is
// synced, moved over the target by rename, and the folder synced, so that a crash or a power
// cut leaves either the old file or the new one.
//
// Where that cannot keep the old file as it was, the file is written in place: where the
// folder takes no new file but the target may be written, and where a new file could not
// keep the old file's owner and group (in a shared folder, say, where another user's file
// may be written but not renamed over). The data is then gathered in memory, the new length
// reserved on the disk, the old content overwritten and cut to the new length: a full disk
// leaves the old file as it was, but a process killed while the data is copied in can leave
// it torn. That is the price of a folder we may not write.
//
// Only a regular file, a new name or a pipe is written: a device, socket or folder is "File
// access denied". A pipe is written directly, without waiting for its reader: a pipe with none
// is "File access denied" too. Symbolic links are followed and the file they lead to replaced,
// but only where the kernel would follow each of them under fs.protected_symlinks=1, whatever
// the machine's setting (see followlinks). An existing file that may not be written is never
// replaced. The new file keeps the old file's owner, group and mode, or gets 0666
// less the umask. Every failure throws FileError and removes the temporary file; so does the
// destructor of an uncommitted file.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(const void* data, std::size_t size);
    // Finishes the file and moves it into place.
    void commit();
    // The descriptor being written, for libraries that write through one themselves.
    int descriptor() const { return fd_; }

private:
    enum class Way { replace, inplace, direct };
    void startnew();
    bool startreplacing(const struct stat& old);
    void startinplace(int target);
    void commitreplacement();
    void overwritetarget(int from);
    void syncfolder();
    [[noreturn]] void fail(const FileError& error);
    [[noreturn]] void fail(int oserror);
    void abandon() noexcept;
    std::string target_;
    Way way_ = Way::replace;
    TemporaryFile temporary_;
    int fd_ = -1;       // what is written: the temporary file, the gathered data or the target
    int targetfd_ = -1; // the target itself, while it is to be written in place
};

} // namespace plectora
