#include "lv2ui/x11frame.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <xcb/xcbext.h> // xcb_poll_for_reply: a reply taken only once it is there

namespace plectora::editorlink {

namespace {

// The editor's window as it opens at a scale of 1: its 742 x 361 client area under the menu
// bar, 18 pixels of a font sized in pixels. The frame has this size before the editor's window
// tells its own, since some hosts lay their window out once, by the first size they hear of.
constexpr int startwidth = 742;
constexpr int startheight = 361 + 18;
// The largest size an X window can have.
constexpr int largest = std::numeric_limits<std::int16_t>::max();
// Events taken in one idle call, so that a flood cannot hold the host.
constexpr int eventsperidle = 64;

// WM_NORMAL_HINTS as ICCCM lays them out: flags, then 17 numbers.
enum : std::uint32_t { minsize = 16, maxsize = 32, basesize = 256 };
struct SizeHints {
    std::uint32_t flags = 0;
    std::array<std::int32_t, 4> place{};
    std::int32_t minwidth = 0, minheight = 0, maxwidth = 0, maxheight = 0;
    std::array<std::int32_t, 6> steps{};
    std::int32_t basewidth = 0, baseheight = 0;
    std::int32_t gravity = 0;
};
static_assert(sizeof(SizeHints) == 18 * 4);

void configure(xcb_connection_t* connection, xcb_window_t window, int width, int height) {
    const std::array<std::uint32_t, 2> size{static_cast<std::uint32_t>(width),
                                            static_cast<std::uint32_t>(height)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         size.data());
}

} // namespace

X11Frame::X11Frame(std::uintptr_t parent, const LV2UI_Resize* hostresize)
    : hostresize_(hostresize) {
    if (parent == 0 || parent > std::numeric_limits<std::uint32_t>::max())
        throw std::runtime_error("the host's parent is no X window");
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        throw std::runtime_error("the X display cannot be opened");
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    // The window hears of its children (the editor's window coming inside, its size).
    const std::array<std::uint32_t, 2> values{screen ? screen->black_pixel : 0,
                                              XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    const xcb_void_cookie_t made = xcb_create_window_checked(
        connection_, XCB_COPY_FROM_PARENT, window_, static_cast<xcb_window_t>(parent), 0, 0,
        startwidth, startheight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
        XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values.data());
    // Waited for: the host looks at the window as soon as instantiate returns.
    if (xcb_generic_error_t* error = xcb_request_check(connection_, made)) {
        std::free(error);
        xcb_disconnect(connection_);
        throw std::runtime_error("the host's parent is no X window");
    }
    xcb_map_window(connection_, window_);
    editorsize(startwidth, startheight);
    xcb_flush(connection_);
}

X11Frame::~X11Frame() {
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
    xcb_disconnect(connection_);
}

void X11Frame::idle() {
    for (int i = 0; i < eventsperidle; ++i) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection_);
        if (!event) break;
        takeevent(*event);
        std::free(event);
    }
    if (geometry_ != 0) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection_, geometry_, &reply, &error) != 0) {
            geometry_ = 0;
            if (const auto* got = static_cast<xcb_get_geometry_reply_t*>(reply); got && editor_)
                editorsize(got->width, got->height);
        }
        std::free(reply);
        std::free(error);
    }
    xcb_flush(connection_);
}

int X11Frame::resize(int width, int height) {
    if (width < 1 || height < 1 || width > largest || height > largest) return 1;
    configure(connection_, window_, width, height);
    xcb_flush(connection_);
    return 0;
}

void X11Frame::takeevent(const xcb_generic_event_t& event) {
    // The top bit tells an event another client sent.
    switch (event.response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
        const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
        if (created.parent != window_) return;
        editor_ = created.window;
        editorsize(created.width, created.height);
        return;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto& moved = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
        if (moved.parent == window_) {
            editor_ = moved.window;
            geometry_ = xcb_get_geometry(connection_, editor_).sequence;
        } else if (moved.window == editor_) {
            editor_ = 0;
        }
        return;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto& changed = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (changed.window == editor_) editorsize(changed.width, changed.height);
        return;
    }
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == editor_)
            editor_ = 0;
        return;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        forwardkey(reinterpret_cast<const xcb_key_press_event_t&>(event));
        return;
    default:
        return;
    }
}

// The frame is the editor's size, and says so to the host, which lays its window out by it.
void X11Frame::editorsize(int width, int height) {
    if (width < 1 || height < 1 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    configure(connection_, window_, width, height);
    SizeHints hints;
    hints.flags = minsize | maxsize | basesize;
    hints.minwidth = hints.maxwidth = hints.basewidth = width;
    hints.minheight = hints.maxheight = hints.baseheight = height;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, sizeof hints / 4, &hints);
    if (hostresize_ && hostresize_->ui_resize)
        hostresize_->ui_resize(hostresize_->handle, width, height);
}

// A host that holds the keyboard focus itself sends the keys to the frame (as suil does): they
// go on to the editor's window.
void X11Frame::forwardkey(const xcb_key_press_event_t& key) {
    if (editor_ == 0 || key.event != window_) return;
    xcb_key_press_event_t forwarded = key;
    forwarded.event = editor_;
    forwarded.child = XCB_NONE;
    xcb_send_event(connection_, 0, editor_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&forwarded));
}

} // namespace plectora::editorlink
