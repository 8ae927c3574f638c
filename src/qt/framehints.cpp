#include "qt/framehints.h"

#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace plectora {

namespace {

// The Motif window-manager hints, as the Motif toolkit's header defines them.
constexpr std::uint32_t hintsfunctions = 1u << 0;
constexpr std::uint32_t hintsdecorations = 1u << 1;
constexpr std::uint32_t functionmove = 1u << 2;
constexpr std::uint32_t functionclose = 1u << 5;
constexpr std::uint32_t decorborder = 1u << 1;
constexpr std::uint32_t decortitle = 1u << 3;

struct Hints {
    std::vector<const char*> types; // _NET_WM_WINDOW_TYPE, most wanted first
    std::uint32_t functions;
};

Hints hintsfor(Frame frame) {
    switch (frame) {
    case Frame::captiononly:
        return {{"_NET_WM_WINDOW_TYPE_NORMAL"}, functionmove};
    case Frame::modalcaptiononly:
        // A toolbar is the one kind of captioned window to which window managers (Openbox
        // among them, which reads no Motif hint about buttons) offer no minimise: a modal box
        // that could be minimised would leave the main window blocked behind nothing.
        return {{"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_DIALOG"}, functionmove};
    case Frame::modalclosebox:
        return {{"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_UTILITY"},
                functionmove | functionclose};
    }
    return {{"_NET_WM_WINDOW_TYPE_NORMAL"}, functionmove};
}

std::vector<xcb_atom_t> atoms(xcb_connection_t* connection, const std::vector<const char*>& names) {
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const char* name : names)
        cookies.push_back(
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    std::vector<xcb_atom_t> result;
    for (const xcb_intern_atom_cookie_t& cookie : cookies) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        result.push_back(reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
        std::free(reply);
    }
    return result;
}

} // namespace

void setframehints(QWidget& window, Frame frame) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());

    const Hints hints = hintsfor(frame);
    std::vector<const char*> names = {"_NET_WM_WINDOW_TYPE", "_MOTIF_WM_HINTS"};
    names.insert(names.end(), hints.types.begin(), hints.types.end());
    const std::vector<xcb_atom_t> found = atoms(connection, names);
    const std::vector<xcb_atom_t> types(found.begin() + 2, found.end());

    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, found[0], XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(types.size()), types.data());
    // flags, functions, decorations, input mode, status
    const std::array<std::uint32_t, 5> motif = {hintsfunctions | hintsdecorations, hints.functions,
                                                decorborder | decortitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, found[1], found[1], 32,
                        static_cast<std::uint32_t>(motif.size()), motif.data());
    xcb_flush(connection);
}

} // namespace plectora
