#pragma once
// The messages between the plugin's UI library and the editor it starts (`plectora
// --plugin-editor FD`), one to a packet of a local sequenced-packet socket. The first byte
// names the message; the rest is its body, checked for size before it is used.
#include "lv2protocol/protocol.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plectora::editorlink {

// The parameter that starts the editor, followed by the socket's descriptor.
inline constexpr const char* editorparameter = "--plugin-editor";

enum class Kind : std::uint8_t {
    // Both ways: the plugin's 128 pattern bytes. To the editor: the pattern the plugin plays
    // (before "opened": the one to open with; after: one a session or the file brought).
    // From the editor: the pattern to play from the next bar line.
    pattern = 'p',
    path = 'f',   // to the editor: the plugin's pattern file, where it has one
    name = 't',   // to the editor: the instance's name in the host, for the window's title
    opened = 'o', // to the editor: all the editor needs to open has been sent
    step = 's',   // to the editor: one byte, the step the host plays (protocol::validstep)
    raise = 'r',  // to the editor: the host shows the editor again
    // To the editor, before "opened": four bytes, the X window (in the host's byte order)
    // that the editor's window goes inside, for a host that embeds it.
    embed = 'x',
    audition = 'a', // from the editor: one byte, 1 to audition the bar, 0 to stop
    preview = 'n',  // from the editor: a note preview (protocol::Preview)
};

struct Message {
    Kind kind;
    std::vector<std::uint8_t> body;
};

inline constexpr std::size_t maxmessage = 4096;
// An embed's body: the X window's id.
inline constexpr std::size_t embedsize = 4;

// Nothing when the packet is no message of the protocol or its body has the wrong size.
std::optional<Message> decode(const std::uint8_t* data, std::size_t size);

// Sends one message without waiting: false when it cannot go now (a full socket) or the
// other side has gone.
bool send(int fd, Kind kind, const void* body = nullptr, std::size_t size = 0);

// As send, waiting up to milliseconds for room: for the editor's last messages.
bool sendwithin(int fd, int milliseconds, Kind kind, const void* body = nullptr,
                std::size_t size = 0);

// The next message waiting on fd, without waiting. ended is set when the other side has
// closed its end, or the socket failed.
std::optional<Message> receive(int fd, bool& ended);

} // namespace plectora::editorlink
