#pragma once
// This process's children as /proc lists them: how many, and how many of them are zombies
// (ended and not yet reaped).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace plectora::testsupport {

struct ChildProcesses {
    int all = 0;
    int zombies = 0;
};

inline ChildProcesses childprocesses() {
    const std::string self = std::to_string(getpid());
    ChildProcesses found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "PID (NAME) STATE PPID ...": the name may hold spaces and brackets.
        const std::size_t name = line.rfind(')');
        if (name == std::string::npos) continue;
        std::istringstream rest(line.substr(name + 1));
        char state = 0;
        std::string parent;
        rest >> state >> parent;
        if (parent != self) continue;
        ++found.all;
        if (state == 'Z') ++found.zombies;
    }
    return found;
}

} // namespace plectora::testsupport
