#pragma once
// Whether the window system can be reached before Qt tries: Qt aborts the process when it
// cannot open the X display, where the program has to end cleanly.
#include <optional>
#include <string>

namespace plectora {

// One line that says why no window can be shown, or nothing when the display can be used.
// Only the X display is checked, and only when xcb is the one platform Qt will try
// (QT_QPA_PLATFORM unset in a session without Wayland, or naming xcb alone); any other
// platform, such as offscreen, needs no display or reports for itself.
std::optional<std::string> displayproblem();

} // namespace plectora
