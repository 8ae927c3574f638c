#pragma once
// The editor inside a host's window: the main window's top-level becomes a child of an X
// window of another process (the UI library's frame in the host's plugin window).
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <memory>

namespace plectora {

// The foreign window, to be kept while the window inside it lives: it goes after that window.
std::unique_ptr<QWindow> foreignframe(std::uint32_t window);

// Puts window at the top left of frame, without a frame of the window manager's.
void embedwindow(QWidget& window, QWindow& frame);

} // namespace plectora
