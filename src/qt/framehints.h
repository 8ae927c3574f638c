#pragma once
// Tells an X window manager what frame a window means. Qt words a frame without buttons as a
// resizable window and adds a window-menu button to any window with a close box, so the
// program writes the window type and the Motif hints itself.
#include <QWidget>

namespace plectora {

enum class Frame {
    // A caption and nothing else: no window menu, no minimise, maximise or close, no resizing.
    // An ordinary top-level window, so that task bars list it.
    captiononly,
    // A modal box with a caption and nothing else.
    modalcaptiononly,
    // A modal tool window: a caption with a close box only.
    modalclosebox,
};

// Call once the window's flags and size are set and before it is first shown. Does nothing
// on a platform other than xcb.
void setframehints(QWidget& window, Frame frame);

} // namespace plectora
