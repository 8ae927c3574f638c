/*
 * Turns messages into packets of one kind byte and a body, and back, over a sequenced-packet
 * socket. The packet boundary gives the length, so no length field is sent. send and receive
 * return at once, while sendwithin repeats send until a deadline. What receive reads goes through
 * decode, so its callers get only bodies of a checked size.
 */
#include "lv2ui/editorprotocol.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

namespace plectora::editorlink {

namespace {

bool sizefits(Kind kind, std::size_t size) {
    switch (kind) {
    case Kind::pattern:
        return size == protocol::patternsize;
    case Kind::path:
    case Kind::name:
        // At most 4095 bytes, so that with the kind byte the packet still fits maxmessage.
        return size > 0 && size < maxmessage;
    case Kind::opened:
    case Kind::raise:
        return size == 0;
    case Kind::step:
    case Kind::audition:
        return size == 1;
    case Kind::preview:
        return size == protocol::previewsize;
    case Kind::embed:
        return size == embedsize;
    }
    // A first byte that names no Kind survives the cast in decode and is refused here.
    return false;
}

} // namespace

std::optional<Message> decode(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return std::nullopt;
    const auto kind = static_cast<Kind>(data[0]);
    if (!sizefits(kind, size - 1)) return std::nullopt;
    // data[1] exists here, since sizefits has already required a body of one byte.
    if (kind == Kind::step && !protocol::validstep(data[1])) return std::nullopt;
    if (kind == Kind::audition && data[1] > 1) return std::nullopt;
    if (kind == Kind::preview && !protocol::readpreview(data + 1, size - 1)) return std::nullopt;
    return Message{kind, std::vector<std::uint8_t>(data + 1, data + size)};
}

bool send(int fd, Kind kind, const void* body, std::size_t size) {
    if (fd < 0 || size >= maxmessage) return false;
    std::array<std::uint8_t, maxmessage> packet{};
    packet[0] = static_cast<std::uint8_t>(kind);
    if (size > 0) std::memcpy(packet.data() + 1, body, size);
    return ::send(fd, packet.data(), size + 1, MSG_DONTWAIT | MSG_NOSIGNAL) ==
           static_cast<ssize_t>(size + 1);
}

bool sendwithin(int fd, int milliseconds, Kind kind, const void* body, std::size_t size) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!send(fd, kind, body, size)) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The rest is cut to whole milliseconds, so 0.6 ms left counts as 0 and ends the wait. A
        // negative timeout would make poll wait without limit.
        if (left.count() <= 0) return false;
        pollfd room{fd, POLLOUT, 0};
        poll(&room, 1, static_cast<int>(left.count()));
    }
    return true;
}

std::optional<Message> receive(int fd, bool& ended) {
    std::array<std::uint8_t, maxmessage> packet{};
    // Bounded: packets that are no messages are skipped, a few at a time.
    for (int tries = 0; tries < 64; ++tries) {
        const ssize_t got = ::recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
        if (got > 0) {
            // A packet that is no message is skipped.
            if (auto message = decode(packet.data(), static_cast<std::size_t>(got))) return message;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // send writes at least the kind byte, so a read of 0 means that the other end has closed.
        // ended is set here but not cleared, so the caller passes it in as false.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) ended = true;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace plectora::editorlink
