#include "qt/looks.h"

#include "qt/accessible.h"
#include "view/shell.h"
#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>

namespace plectora::looks {

namespace {

QFont pixelfont(const QString& family, int pixels, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Every size of the program's icon up to 128 pixels, smallest first: a window's icon property
// takes them in this order, and the larger ones would not fit in it.
QIcon windowicon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addFile(QString(":/icons/%1/" PLECTORA_APP_ID ".png").arg(size));
    return icon;
}

} // namespace

// Liberation Sans has Arial's metrics; it also stands in for the old bitmap sans serif. Named
// directly: a lookup through a substitute costs a millisecond or two at start-up.
QFont arial(int pixels, bool bold, bool italic) {
    return pixelfont("Liberation Sans", pixels, bold, italic);
}

QFont sansserif() {
    return pixelfont("Liberation Sans", 11, false, false);
}

void beforeapplication() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

void prepareapplication() {
    // The application name is the class of every window (WM_CLASS), which a desktop matches
    // with the entry's StartupWMClass; no display name, which would be appended to every
    // window title. The application title names the windows in the task bar instead.
    QApplication::setApplicationName(qtext(wmclass));
    QGuiApplication::setDesktopFileName(PLECTORA_APP_ID);
    installaccessibility();
    QApplication::setStyle("Fusion");
    // A drop-down is a window of its own, which would take the desktop's font, not the font
    // of the window whose menu bar opened it.
    QApplication::setFont(sansserif(), "QMenu");
}

void setwindowicon() {
    QApplication::setWindowIcon(windowicon());
}

void setcolour(QWidget* widget, QPalette::ColorRole role, QRgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void centre(QWidget* window) {
    if (const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        window->move(s->geometry().center() - window->rect().center());
}

QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace plectora::looks
