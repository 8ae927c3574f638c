/*
 * Launches the editor as a child process and keeps the host's two holds on it: one end of a socket
 * pair and the process id. A start lets go of the previous editor first and stores the new pair
 * once the spawn has succeeded. Receiving goes through the protocol's own receive; when that
 * reports the end, stop gives up the descriptor, while the id stays until reap has collected the
 * process.
 */
#include "lv2ui/editorprocess.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plectora::editorlink {

namespace {

constexpr int editorfd = 3;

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
    reap();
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
    // With the host's copy of the editor's end still open, the host would not see the link end
    // when the editor exits.
    close(sockets[1]);
    if (!started) {
        close(sockets[0]);
        return false;
    }
    fd_ = sockets[0];
    pid_ = pid;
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
    // WNOHANG gives 0 while the process still runs, and the id is kept for a later call; a
    // collected process or an error clears it.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = -1;
}

} // namespace plectora::editorlink
