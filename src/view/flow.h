#pragma once
// The program-flow handlers that the windows call but do not own.
#include <functional>

namespace plectora {

struct FlowHandlers {
    std::function<void()> initall;   // the main window first becomes active
    std::function<void()> rendergo;  // render button, "Render and go"
    std::function<void()> closeprog; // "Cancel", or a close from outside
};

} // namespace plectora
