#pragma once
// The colours and fonts the windows share, and the application-wide settings they rely on.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <string_view>

class QWidget;

namespace plectora::looks {

constexpr QRgb maroon = qRgb(127, 48, 63);
constexpr QRgb lightgreen = qRgb(127, 191, 127);
constexpr QRgb mauve = qRgb(191, 156, 163);
constexpr QRgb grey = qRgb(128, 128, 128);
constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb focusyellow = qRgb(255, 215, 0); // the keyboard focus ring

// The class of the program's windows, as the desktop entry's StartupWMClass names it.
inline constexpr std::string_view wmclass = "Plectora";

// "Arial" (or a font of its metrics) at a height in pixels.
QFont arial(int pixels, bool bold = false, bool italic = false);
// The window's default font, "MS Sans Serif" (or a close sans serif) 11 pixels high.
QFont sansserif();

// What Qt must be told before the QApplication is made: the window is drawn over the X
// connection itself, never through shared memory. Its repaints are a few small regions (the
// lit step at every step while the bar plays), and shared memory costs a round trip to the X
// server before each of them, to know that the server has finished reading the last one.
void beforeapplication();

// Names the application and pins the style, so that every desktop shows the same window.
// Call once, right after the QApplication is made.
void prepareapplication();
// The program's icon on every window: decoding its sizes waits until the window has been
// painted.
void setwindowicon();

// Sets one colour of a widget's palette.
void setcolour(QWidget* widget, QPalette::ColorRole role, QRgb colour);
// Moves a window to the middle of its screen, or of the primary screen.
void centre(QWidget* window);
// A text of the program's own, in UTF-8, as Qt holds it.
QString qtext(std::string_view text);

} // namespace plectora::looks
