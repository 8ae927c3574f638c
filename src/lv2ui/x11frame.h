#pragma once
// The embedded UI's own X window, a child of the host's (ui:parent): the editor's window goes
// inside it. It takes the size of the editor's window and tells the host (ui:resize), and
// passes on to the editor the keys the host forwards to it. Only the constructor waits, once,
// for the X server; the rest only sends requests and takes the events already there.
#include <cstdint>
#include <lv2/ui/ui.h>
#include <xcb/xcb.h>

namespace plectora::editorlink {

class X11Frame {
public:
    // Throws std::runtime_error when the display cannot be opened or parent is no window.
    X11Frame(std::uintptr_t parent, const LV2UI_Resize* hostresize);
    ~X11Frame();
    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    std::uint32_t window() const { return window_; }
    // The X server's news: the editor's window come inside, resized or gone; keys.
    void idle();
    // The host asks a size: the frame takes it, the editor keeps its own. 0 when taken.
    int resize(int width, int height);

private:
    void takeevent(const xcb_generic_event_t& event);
    void editorsize(int width, int height);
    void forwardkey(const xcb_key_press_event_t& key);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    const LV2UI_Resize* hostresize_;
    xcb_window_t editor_ = 0; // the editor's window while it is inside
    // A geometry asked for the editor's window that came inside, until it is answered.
    unsigned int geometry_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace plectora::editorlink
