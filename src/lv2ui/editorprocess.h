#pragma once
// The editor program in a process of its own, linked by a socket pair. Nothing here waits:
// the socket does not block, and the process is reaped only once it has ended.
#include "lv2ui/editorprotocol.h"
#include <string>
#include <sys/types.h>

namespace plectora::editorlink {

class EditorProcess {
public:
    EditorProcess() = default;
    ~EditorProcess();
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    // Starts `program --plugin-editor 3`, the socket on descriptor 3, standard input
    // /dev/null, no other descriptor of the host. False when it cannot be started.
    bool start(const std::string& program);
    // True from start until the editor has closed its end or stop was called.
    bool linked() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // A message from the editor, if one waits; a closed link is noticed here.
    std::optional<Message> receive();
    // Closes the link: the editor ends when it sees it closed.
    void stop();
    // Reaps the started process if it has ended (the editor leaves it at once).
    void reap();

private:
    int fd_ = -1;
    pid_t pid_ = -1;
};

} // namespace plectora::editorlink
