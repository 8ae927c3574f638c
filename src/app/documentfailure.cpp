/*
 * Turns a FileError into one sentence that names the action, the file and the cause.
 * documentfailure builds the frame, and reason picks the cause from the system error number,
 * looking at the path again where the number alone leaves it open. That second look comes after
 * the failure, so it describes the disk as it is by then.
 */
#include "app/documentfailure.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "fileio/pathparts.h"
#include "pattern/patternfile.h"

namespace plectora {

namespace {

const std::string patternsize = "a pattern is " + std::to_string(patternfilesize) + " bytes";

// A read that ended early: how much the file holds.
std::string shortreason(const std::string& path) {
    // The error code keeps these checks from throwing while a failure is already being reported; a
    // file that has vanished gets the general text below.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || !std::filesystem::is_regular_file(path, error))
        return "it ended before " + std::to_string(patternfilesize) + " bytes";
    // A file of 1 byte gives "the file holds only 1 byte; a pattern is 128 bytes".
    if (size == 0) return "the file is empty; " + patternsize;
    return "the file holds only " + std::to_string(size) + (size == 1 ? " byte; " : " bytes; ") +
           patternsize;
}

std::string reason(const std::string& path, const FileError& error) {
    switch (error.oserror()) {
    // The two are told apart by message text, so a short read must carry exactly the text of
    // readbeyondend().
    case 0:
        // The two failures without an error number: a short read, a short write.
        return std::string(error.what()) == FileError::readbeyondend().what() ? shortreason(path)
                                                                              : "the disk is full";
    case ENOENT: {
        std::error_code ignored;
        return std::filesystem::is_directory(folderof(path), ignored)
                   ? "there is no such file"
                   : "the folder it is in does not exist";
    }
    case EISDIR:
        return "it is a folder";
    case ENODEV: {
        std::error_code ignored;
        return std::filesystem::is_fifo(path, ignored) ? "it is a pipe, not a file"
                                                       : "it is a device, not a file";
    }
    case EACCES:
    case EPERM:
        return "permission denied";
    case EROFS:
        return "the disk is read-only";
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case ENXIO:
        return "it is a pipe that nothing reads";
    // Other numbers take the system's own wording, with its first letter lowered because it
    // follows a colon.
    default: {
        std::string text = std::strerror(error.oserror());
        if (!text.empty()) text[0] = static_cast<char>(std::tolower(text[0]));
        return text;
    }
    }
}

} // namespace

std::string documentfailure(DocumentAction action, const std::string& path,
                            const FileError& error) {
    // filename() is empty for a path that ends in a slash, such as "riffs/"; the whole path is
    // shown then.
    const std::string name = std::filesystem::path(path).filename().string();
    const char* verb = action == DocumentAction::open ? "Can't open" : "Can't save";
    return std::string(verb) + " '" + (name.empty() ? path : name) + "': " + reason(path, error);
}

} // namespace plectora
