#pragma once
// What the core asks of the windowing layer: the modal boxes and the end of the program.
#include <exception>
#include <string>
#include <string_view>

namespace plectora {

inline constexpr std::string_view applicationtitle = "Plectora V1.1";

class Shell {
public:
    virtual ~Shell() = default;
    // Title: the application title; no icon. Returns once the user has closed it.
    virtual void showmessage(const std::string& text) = 0;
    // Title "Information", the information icon.
    virtual void showinformation(const std::string& text) = 0;
    // Title: the application title, the stop icon.
    virtual void showerror(const std::string& text) = 0;
    // The running handler finishes, then the event loop stops.
    virtual void requestquit() = 0;
};

// Runs one event handler; an error it raises is shown in the error box with a full stop.
template <class Handler> void runhandler(Shell& shell, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        shell.showerror(std::string(e.what()) + ".");
    }
}

} // namespace plectora
