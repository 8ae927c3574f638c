#include "lv2ui/editorprocess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
// glibc 2.36 declares these without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}

extern char** environ;

namespace plectora::editorlink {

namespace {

constexpr int editorfd = 3;
// How long the host's clean-up waits for the editors it killed: they end at once, unless the
// kernel holds one (a hung file system), which is then left unreaped rather than the host held.
constexpr auto killwait = std::chrono::milliseconds(200);
// waitid's P_PIDFD, which glibc's idtype_t does not name yet.
constexpr auto bypidfd = static_cast<idtype_t>(3);

// What the host may have changed for its own threads is put back for the editor.
bool prepareattributes(posix_spawnattr_t& attributes) {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    return posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
           posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) ==
               0;
}

bool prepareactions(posix_spawn_file_actions_t& actions, int socket) {
    // The duplicate must come before the closing: a socket at 9, say, becomes 3, then 4 and above
    // are closed, 9 with them.
    return posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_adddup2(&actions, socket, editorfd) == 0 &&
           posix_spawn_file_actions_addclosefrom_np(&actions, editorfd + 1) == 0;
}

} // namespace

EditorProcess::~EditorProcess() {
    stop();
    endall();
}

bool EditorProcess::start(const std::string& program) {
    stop();
    reap();
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0)
        return false;
    // The editor's end blocks, as a program's own socket does.
    const int flags = fcntl(sockets[1], F_GETFL);
    fcntl(sockets[1], F_SETFL, flags & ~O_NONBLOCK);

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
    const std::string fdtext = std::to_string(editorfd);
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(editorparameter),
                          const_cast<char*>(fdtext.c_str()), nullptr};
    pid_t pid = -1;
    const bool started =
        prepareattributes(attributes) && prepareactions(actions, sockets[1]) &&
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(sockets[1]);
    if (!started) {
        close(sockets[0]);
        return false;
    }
    fd_ = sockets[0];
    // The process descriptor makes sure that what is waited for and signalled is this child,
    // even where the host reaps children of its own.
    children_.push_back({pid, pidfd_open(pid, 0)});
    return true;
}

std::optional<Message> EditorProcess::receive() {
    if (fd_ < 0) return std::nullopt;
    bool ended = false;
    std::optional<Message> message = editorlink::receive(fd_, ended);
    if (ended) stop();
    return message;
}

void EditorProcess::stop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void EditorProcess::reap() {
    std::erase_if(children_, [](const Child& child) {
        siginfo_t info{};
        int got = -1;
        if (child.pidfd >= 0)
            got = waitid(bypidfd, static_cast<id_t>(child.pidfd), &info, WEXITED | WNOHANG);
        // Without a descriptor, or a kernel that waits on none (before Linux 5.4): by the pid.
        if (child.pidfd < 0 || (got < 0 && errno == EINVAL))
            got = waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG);
        // Still running; or gone already (ECHILD: the host reaps all or ignores SIGCHLD).
        if (got == 0 ? info.si_pid == 0 : errno == EINTR) return false;
        if (child.pidfd >= 0) close(child.pidfd);
        return true;
    });
}

void EditorProcess::endall() {
    reap();
    for (const Child& child : children_) {
        if (child.pidfd >= 0)
            pidfd_send_signal(child.pidfd, SIGKILL, nullptr, 0);
        else
            kill(child.pid, SIGKILL); // unreaped, so the pid is still this child's
    }
    const auto deadline = std::chrono::steady_clock::now() + killwait;
    for (reap(); !children_.empty() && std::chrono::steady_clock::now() < deadline; reap()) {
        // A process descriptor wakes the poll as its process ends.
        std::vector<pollfd> ends;
        for (const Child& child : children_)
            ends.push_back({child.pidfd, POLLIN, 0});
        poll(ends.data(), ends.size(), 1);
    }
    for (const Child& child : children_)
        if (child.pidfd >= 0) close(child.pidfd);
    children_.clear();
}

} // namespace plectora::editorlink
