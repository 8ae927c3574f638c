#pragma once
// The editing mode's file failures in the user's words: which file, what was being done, and
// why ("Can't open 'riff.pat': the file is empty; a pattern is 128 bytes"). The host's mode
// keeps its own short messages.
#include "fileio/fileerror.h"
#include <stdexcept>
#include <string>

namespace plectora {

enum class DocumentAction { open, save };

// The message for error, raised while path was being opened or saved.
std::string documentfailure(DocumentAction action, const std::string& path, const FileError& error);

// Runs operation; a FileError it raises comes out as a std::runtime_error with that message.
template <class Operation>
void namingfailures(DocumentAction action, const std::string& path, Operation&& operation) {
    try {
        operation();
    } catch (const FileError& error) {
        throw std::runtime_error(documentfailure(action, path, error));
    }
}

} // namespace plectora
