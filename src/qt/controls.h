#pragma once
// The kinds of control the main window is made of. Pictures, shapes and labels hand their
// mouse events to callbacks and take the focus from Tab alone (keyboardreach.h), never from a
// click; panels paint a colour and a bevel;
// the edit field reports its focus changes.
#include "view/mousebutton.h"
#include <QLineEdit>
#include <QPixmap>
#include <QStaticText>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace plectora {

// An opaque control's pictures in each look it has taken, each drawn once and from then on
// only copied: the playhead turns the same few step numbers and blocks lit and back at every
// step. A handful of looks are kept.
class DrawnLooks {
public:
    // The picture of the look named key, which draw paints over the whole widget the first
    // time.
    const QPixmap& picture(std::uint64_t key, const QWidget& widget,
                           const std::function<void(QPainter&)>& draw);
    void clear() { pictures_.clear(); }

private:
    std::vector<std::pair<std::uint64_t, QPixmap>> pictures_;
};

class MouseControl : public QWidget {
public:
    MouseControl(QWidget* parent, const char* name);

    // A press or release of the left, right or middle button; a release comes to the control
    // that had the press. A click is a left press and release over the same control.
    std::function<void(MouseButton)> onpress;
    std::function<void(MouseButton)> onrelease;
    std::function<void()> onclick;
    std::function<void()> onmove; // needs setMouseTracking(true) to come without a button

    // A press and release of one button over the control, as a screen reader's action asks.
    void clickwith(MouseButton button);

protected:
    // A double click's second press comes as a press too (QWidget's own double-click event).
    void mousePressEvent(QMouseEvent* event) override;
    // Once the keyboard reaches the control: Return is a click with the left button,
    // Shift+Return and the menu key one with the right button.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool leftpressed_ = false;
};

// Draws its picture unscaled at its top-left corner; an empty picture draws nothing.
class PictureBox : public MouseControl {
public:
    PictureBox(QWidget* parent, const char* name, const QRect& place);
    void setpicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// A rectangle, or a square centred in it, with an optional one-pixel outline and a solid or
// clear fill.
class ShapeBox : public MouseControl {
public:
    ShapeBox(QWidget* parent, const char* name, const QRect& place, bool square,
             std::optional<QColor> outline);
    void setfill(std::optional<QColor> fill);
    std::optional<QColor> fill() const { return fill_; }
    // A two-pixel ring inside the outline, over the fill; none by default.
    void setring(std::optional<QColor> ring);
    std::optional<QColor> ring() const { return ring_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawshape(QPainter& p) const;

    bool square_;
    std::optional<QColor> outline_;
    std::optional<QColor> fill_;
    std::optional<QColor> ring_;
    DrawnLooks drawn_; // while it is opaque
};

// One line of text on the parent's background, sized to the text. The corner is the top
// left, or for a right-aligned label the top right, and stays where it is as the text changes.
class CaptionLabel : public MouseControl {
public:
    CaptionLabel(QWidget* parent, const char* name, QPoint corner, const QString& text,
                 const QFont& font, QColor colour, bool rightaligned = false);
    void settext(const QString& text);
    const QString& text() const { return text_; }
    void setcolour(QColor colour);
    QColor colour() const { return colour_; }
    // A label that lies on a plain colour paints it itself, so that a repaint of the label
    // alone (the lit step's number) paints nothing beneath it.
    void setbackground(QColor background);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fittext();

    std::optional<QColor> background_;
    DrawnLooks drawn_; // while it lies on its own background

    QString text_;
    // Laid out once per text: the playhead repaints the step numbers at every step.
    QStaticText laidout_;
    // The pixels its letters may touch, their smoothed edges too: all that a new colour
    // changes. The step numbers' top row lies under the step cursors, which thus stay as
    // they are.
    QRect ink_;
    QColor colour_;
    QPoint corner_;
    bool rightaligned_;
};

enum class Bevel { none, lowered, raised, flatline };

// A container that paints its colour and a one-pixel border.
class Panel : public QWidget {
public:
    Panel(QWidget* parent, const char* name, const QRect& place, QColor colour, Bevel bevel);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    Bevel bevel_;
};

// A decorative two-pixel line along one edge of its rectangle.
class BevelLine : public QWidget {
public:
    enum class Edge { left, bottom };
    BevelLine(QWidget* parent, const char* name, const QRect& place, Edge edge, bool raised);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Edge edge_;
    bool raised_;
};

// A one-line edit field with a sunken border that reports when the user moves the focus into
// it or out of it; a window or menu taking the focus for a while does not count. A key with
// Alt types nothing: it goes on to the window. Its caret blinks for a while after the focus
// comes or the user types or clicks, then stays lit, so that a window left open with the
// focus in a field does not wake the program twice a second for ever.
class FieldEdit : public QLineEdit {
public:
    FieldEdit(QWidget* parent, const char* name, const QRect& place);
    std::function<void()> onfocus;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void reportfocus(const QFocusEvent* event);
    void blinkagain();

    QTimer* blinkrest_;
    int flashtime_; // the desktop's blink period, to blink with again
};

} // namespace plectora
