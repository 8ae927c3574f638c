#include "qt/embedding.h"

namespace plectora {

std::unique_ptr<QWindow> foreignframe(std::uint32_t window) {
    return std::unique_ptr<QWindow>(QWindow::fromWinId(static_cast<WId>(window)));
}

void embedwindow(QWidget& window, QWindow& frame) {
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.winId(); // the native window that goes inside
    window.windowHandle()->setParent(&frame);
    window.move(0, 0);
}

} // namespace plectora
