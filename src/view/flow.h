#pragma once
// The program-flow handlers that the windows call but do not own.
#include <functional>

namespace plectora {

struct FlowHandlers {
    std::function<void()> initall;   // the main window first becomes active
    std::function<void()> rendergo;  // render button, "Render and go"
    std::function<void()> closeprog; // "Cancel", or a close from outside
    // A close from outside, when set in place of closeprog: true when the program ends,
    // false to keep the window (the user went back).
    std::function<bool()> closewindow = nullptr;
};

} // namespace plectora
