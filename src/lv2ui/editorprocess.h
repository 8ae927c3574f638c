#pragma once
// The editor program in a process of its own, linked by a socket pair. Nothing here waits:
// the socket does not block, and a process is reaped once it has ended, at the latest when
// this object goes, which ends what is left with SIGKILL and waits a bounded time for it.
#include "lv2ui/editorprotocol.h"
#include <string>
#include <sys/types.h>
#include <vector>

namespace plectora::editorlink {

class EditorProcess {
public:
    EditorProcess() = default;
    ~EditorProcess();
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    // Starts `program --plugin-editor 3`, the socket on descriptor 3, standard input
    // /dev/null, no other descriptor of the host, without copying the host (posix_spawn).
    // False when it cannot be started.
    bool start(const std::string& program);
    // True from start until the editor has closed its end or stop was called.
    bool linked() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // A message from the editor, if one waits; a closed link is noticed here.
    std::optional<Message> receive();
    // Closes the link: the editor ends when it sees it closed.
    void stop();
    // Reaps every process started here that has ended, the editors of earlier links too.
    void reap();

private:
    struct Child {
        pid_t pid;
        int pidfd; // -1 where the kernel has none: the pid is then signalled while unreaped
    };
    void endall();

    int fd_ = -1;
    std::vector<Child> children_; // started and not yet reaped
};

} // namespace plectora::editorlink
