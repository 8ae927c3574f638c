#include "qt/displaycheck.h"

#include <cstdlib>
#include <string_view>
#include <xcb/xcb.h>

namespace plectora {

namespace {

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// QT_QPA_PLATFORM lists the platforms to try, separated by ';', each with options after ':'.
bool onlyxcb(std::string_view platforms) {
    if (platforms.empty()) return environment("WAYLAND_DISPLAY").empty();
    while (true) {
        const std::size_t end = platforms.find(';');
        const std::string_view entry = platforms.substr(0, end);
        if (entry.substr(0, entry.find(':')) != "xcb") return false;
        if (end == std::string_view::npos) return true;
        platforms.remove_prefix(end + 1);
    }
}

} // namespace

std::optional<std::string> displayproblem() {
    if (!onlyxcb(environment("QT_QPA_PLATFORM"))) return std::nullopt;
    const std::string_view display = environment("DISPLAY");
    if (display.empty()) return "no display to show the window on: DISPLAY is not set";
    // The same connection Qt's xcb platform opens, opened once more and closed: a fraction
    // of a millisecond on a local display.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed) return "cannot open the display " + std::string(display);
    return std::nullopt;
}

} // namespace plectora
