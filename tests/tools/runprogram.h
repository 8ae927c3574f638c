#pragma once
// Runs a program as a child process and captures what it prints.
#include <string>
#include <sys/resource.h>
#include <vector>

namespace plectora::testsupport {

struct ProgramRun {
    int exitcode; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// fsizelimit caps the size of every file the child writes (its writes then fail with EFBIG).
ProgramRun runprogram(const std::string& program, const std::vector<std::string>& args,
                      rlim_t fsizelimit = RLIM_INFINITY);

} // namespace plectora::testsupport
