/*
 * Forks, points the child's standard output and error at in-memory files, executes the program,
 * waits for it and reads both files back. With files in place of pipes, the child cannot block on
 * a full pipe while the parent waits.
 */
#include "runprogram.h"

#include <csignal>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plectora::testsupport {

namespace {

// Rewinds first, because the child's duplicated descriptor shares its offset with this one. Closes
// fd when done.
std::string readall(int fd) {
    std::string text;
    char block[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
        text.append(block, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

} // namespace

ProgramRun runprogram(const std::string& program, const std::vector<std::string>& args,
                      rlim_t fsizelimit) {
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into words, which must not change from here on.
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    const int out = ::memfd_create("stdout", 0);
    const int err = ::memfd_create("stderr", 0);
    if (out < 0 || err < 0) throw std::runtime_error("memfd_create failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const rlimit limit{fsizelimit, fsizelimit};
        // An ignored signal stays ignored across execv, so an oversized write returns EFBIG
        // instead of killing the program.
        std::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readall(out), readall(err)};
}

} // namespace plectora::testsupport
