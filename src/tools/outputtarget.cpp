/*
 * Delivers finished output in one piece, to standard output for "-" and otherwise through an
 * AtomicFile. The render calls checkoutput before the long work and writeoutput after it.
 */
#include "tools/outputtarget.h"

#include "fileio/atomicfile.h"
#include "fileio/fileerror.h"
#include <cerrno>
#include <stdexcept>
#include <unistd.h>

namespace plectora {

namespace {

void writestandardoutput(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A pipe may take fewer bytes than offered: if 10 of 25 go, done becomes 10 and the next
        // call offers the other 15. A call interrupted by a signal is repeated.
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(errno, standardoutputname);
        if (n == 0) throw FileError::shortwrite();
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

void checkoutput(const std::string& path) {
    if (path == "-" && ::isatty(STDOUT_FILENO))
        throw std::runtime_error(
            "is a terminal, which shows no sound: send it to a file or a pipe");
}

void writeoutput(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (path == "-") {
        writestandardoutput(bytes);
        return;
    }
    AtomicFile file(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

} // namespace plectora
