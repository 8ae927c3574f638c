/*
 * Turns Qt's mouse, key, focus and paint events into the callbacks and looks of the window's
 * controls. MouseControl does the event work for pictures, shapes and labels, which add only their
 * painting. The setters for picture, fill, ring, text and colour return early when nothing
 * changes, so callers may set the same state again at little cost. Opaque shapes and labels paint
 * through DrawnLooks. FieldEdit changes the caret's blink period for the whole application while
 * it has the focus and puts it back on leaving.
 */
#include "qt/controls.h"

#include "qt/looks.h"
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>

namespace plectora {

namespace {

constexpr QRgb shadow = qRgb(128, 128, 128);
constexpr QRgb darkshadow = qRgb(64, 64, 64);
constexpr QRgb highlight = qRgb(255, 255, 255);
constexpr QRgb light = qRgb(212, 208, 200);
// A step block's three fills, lit and not.
constexpr std::size_t mostlooks = 6;
// As long as a desktop's text fields blink after the last key.
constexpr auto blinkfor = std::chrono::seconds(10);

// The period is the application's, read by the field that has the focus as it changes.
void setflashtime(int milliseconds) {
    QGuiApplication::styleHints()->setCursorFlashTime(milliseconds);
}

std::optional<MouseButton> mousebutton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::left;
    case Qt::RightButton:
        return MouseButton::right;
    case Qt::MiddleButton:
        return MouseButton::middle;
    default:
        return std::nullopt;
    }
}

// Top and left edges in one colour, bottom and right in the other, inset by inset pixels.
void drawedge(QPainter& p, const QRect& r, int inset, QColor topleft, QColor bottomright) {
    const QRect e = r.adjusted(inset, inset, -inset, -inset);
    p.setPen(topleft);
    p.drawLine(e.topLeft(), e.topRight());
    p.drawLine(e.topLeft(), e.bottomLeft());
    p.setPen(bottomright);
    p.drawLine(e.bottomLeft(), e.bottomRight());
    p.drawLine(e.topRight(), e.bottomRight());
}

} // namespace

// The reference holds only until the next call with a new key or clear, as the vector may move or
// drop its pictures. A known key returns before the size is compared, so a widget that changes
// size must call clear itself, as CaptionLabel::fittext does.
const QPixmap& DrawnLooks::picture(std::uint64_t key, const QWidget& widget,
                                   const std::function<void(QPainter&)>& draw) {
    for (const auto& [look, picture] : pictures_)
        if (look == key) return picture;
    if (pictures_.size() >= mostlooks ||
        (!pictures_.empty() && pictures_.front().second.deviceIndependentSize() != widget.size()))
        pictures_.clear();
    const qreal ratio = widget.devicePixelRatioF();
    // The pixmap is sized in device pixels, then drawn in widget coordinates: at ratio 2 a 20 by
    // 10 widget gets 40 by 20 pixels. Its pixels start undefined, so draw must cover them all.
    QPixmap picture(widget.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);
    draw(p);
    p.end();
    pictures_.emplace_back(key, std::move(picture));
    return pictures_.back().second;
}

MouseControl::MouseControl(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
}

void MouseControl::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The numeric pad's Enter carries the keypad modifier; without masking it off, the comparisons
    // below would refuse that key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        clickwith(MouseButton::left);
    } else if ((enter && modifiers == Qt::ShiftModifier) || event->key() == Qt::Key_Menu) {
        clickwith(MouseButton::right);
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MouseControl::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const std::optional<MouseButton> button = mousebutton(event->button());
    if (!button) return;
    if (*button == MouseButton::left) leftpressed_ = true;
    if (onpress) onpress(*button);
}

void MouseControl::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const std::optional<MouseButton> button = mousebutton(event->button());
    if (!button) return;
    // The flag is cleared even when the pointer has left, so a drag off the control ends without a
    // click; onrelease still runs, and after onclick where there is one.
    if (*button == MouseButton::left && leftpressed_) {
        leftpressed_ = false;
        if (onclick && rect().contains(event->position().toPoint())) onclick();
    }
    if (onrelease) onrelease(*button);
}

// Keeps the order of a real click, which is press, click, release, but leaves leftpressed_ alone
// and needs no pointer position.
void MouseControl::clickwith(MouseButton button) {
    if (onpress) onpress(button);
    if (button == MouseButton::left && onclick) onclick();
    if (onrelease) onrelease(button);
}

void MouseControl::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (onmove) onmove();
}

PictureBox::PictureBox(QWidget* parent, const char* name, const QRect& place)
    : MouseControl(parent, name) {
    setGeometry(place);
}

void PictureBox::setpicture(const QPixmap& picture) {
    if (picture.cacheKey() == picture_.cacheKey()) return;
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

ShapeBox::ShapeBox(QWidget* parent, const char* name, const QRect& place, bool square,
                   std::optional<QColor> outline)
    : MouseControl(parent, name), square_(square), outline_(outline) {
    setGeometry(place);
}

void ShapeBox::setfill(std::optional<QColor> fill) {
    if (fill == fill_) return;
    fill_ = fill;
    // A solid fill over the whole box hides what lies beneath, which Qt then need not paint
    // when the box alone changes, as the step blocks do at every step of playback.
    const bool covered = !square_ || width() == height();
    // A square in a box that is not square leaves margins the parent must paint: in 20 by 12 the
    // shape is 12 by 12 with four columns free on each side. A clear or translucent fill also
    // turns the attribute off.
    setAttribute(Qt::WA_OpaquePaintEvent, covered && fill_ && fill_->alpha() == 255);
    update();
}

void ShapeBox::setring(std::optional<QColor> ring) {
    if (ring == ring_) return;
    ring_ = ring;
    update();
}

void ShapeBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The attribute is set only together with a fill, which the dereference of fill_ below relies
    // on.
    if (!testAttribute(Qt::WA_OpaquePaintEvent)) {
        drawshape(p);
        return;
    }
    // A ring of no colour at all draws nothing, as no ring does.
    const std::uint64_t look = std::uint64_t{fill_->rgba()} << 32 | (ring_ ? ring_->rgba() : 0);
    // The key has the fill in its upper 32 bits and the ring in the lower: opaque white without a
    // ring is 0xffffffff00000000. The outline and the square flag never change after construction,
    // so they need no place in it.
    p.drawPixmap(0, 0, drawn_.picture(look, *this, [this](QPainter& q) { drawshape(q); }));
}

void ShapeBox::drawshape(QPainter& p) const {
    QRect shape = rect();
    if (square_) {
        const int side = std::min(width(), height());
        shape = QRect(0, 0, side, side);
        shape.moveCenter(rect().center());
    }
    if (fill_) p.fillRect(shape, *fill_);
    if (ring_) {
        const QRect inside = shape.adjusted(1, 1, -1, -1);
        // Each strip is cut to two pixels: with an inside height of 10 the bottom edge moves by
        // -8, leaving rows 0 and 1, and the next call leaves rows 8 and 9.
        p.fillRect(inside.adjusted(0, 0, 0, 2 - inside.height()), *ring_);
        p.fillRect(inside.adjusted(0, inside.height() - 2, 0, 0), *ring_);
        p.fillRect(inside.adjusted(0, 0, 2 - inside.width(), 0), *ring_);
        p.fillRect(inside.adjusted(inside.width() - 2, 0, 0, 0), *ring_);
    }
    if (outline_) {
        p.setPen(*outline_);
        p.drawRect(shape.adjusted(0, 0, -1, -1));
    }
}

CaptionLabel::CaptionLabel(QWidget* parent, const char* name, QPoint corner, const QString& text,
                           const QFont& font, QColor colour, bool rightaligned)
    : MouseControl(parent, name), text_(text), colour_(colour), corner_(corner),
      rightaligned_(rightaligned) {
    setFont(font);
    fittext();
}

void CaptionLabel::settext(const QString& text) {
    if (text == text_) return;
    text_ = text;
    fittext();
    update();
}

void CaptionLabel::setcolour(QColor colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update(ink_);
}

void CaptionLabel::fittext() {
    const QFontMetrics metrics(font());
    // Italic letters lean past their advance; the label is wide enough to show all of them.
    const int width =
        std::max(metrics.horizontalAdvance(text_), metrics.boundingRect(text_).right() + 1);
    // Right-aligned with the corner at x 100, a width of 30 starts at 70 and one of 40 at 60, so
    // the right edge stays put.
    const int left = rightaligned_ ? corner_.x() - width : corner_.x();
    setGeometry(left, corner_.y(), width, metrics.height());
    laidout_.setText(text_);
    laidout_.setTextFormat(Qt::PlainText);
    laidout_.prepare(QTransform(), font());
    // The cached pictures are keyed by colour alone, so the old text's would otherwise be found
    // again.
    drawn_.clear();
    // The tight rectangle is relative to the baseline; adding the ascent makes it relative to the
    // label's top. With an ascent of 12, letters from -9 start at 3, then at 2 with the margin.
    ink_ = metrics.tightBoundingRect(text_).translated(0, metrics.ascent()).adjusted(-1, -1, 1, 1) &
           rect();
}

void CaptionLabel::setbackground(QColor background) {
    background_ = background;
    drawn_.clear();
    setAttribute(Qt::WA_OpaquePaintEvent);
    update();
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!background_) {
        p.setPen(colour_);
        p.drawStaticText(0, 0, laidout_);
        return;
    }
    p.drawPixmap(0, 0, drawn_.picture(colour_.rgba(), *this, [this](QPainter& q) {
        q.fillRect(rect(), *background_);
        // A painter on a pixmap does not start with the widget's font, unlike the one on the
        // widget above.
        q.setFont(font());
        q.setPen(colour_);
        q.drawStaticText(0, 0, laidout_);
    }));
}

Panel::Panel(QWidget* parent, const char* name, const QRect& place, QColor colour, Bevel bevel)
    : QWidget(parent), colour_(colour), bevel_(bevel) {
    setObjectName(name);
    setGeometry(place);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), colour_);
    switch (bevel_) {
    case Bevel::none:
        break;
    case Bevel::lowered:
        drawedge(p, rect(), 0, shadow, highlight);
        break;
    case Bevel::raised:
        drawedge(p, rect(), 0, highlight, shadow);
        break;
    case Bevel::flatline:
        drawedge(p, rect(), 0, looks::black, looks::black);
        break;
    }
}

BevelLine::BevelLine(QWidget* parent, const char* name, const QRect& place, Edge edge, bool raised)
    : QWidget(parent), edge_(edge), raised_(raised) {
    setObjectName(name);
    setGeometry(place);
}

void BevelLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor first = raised_ ? highlight : shadow;
    const QColor second = raised_ ? shadow : highlight;
    const int w = width();
    const int h = height();
    if (edge_ == Edge::left) {
        p.fillRect(0, 0, 1, h, first);
        p.fillRect(1, 0, 1, h, second);
    } else {
        // The rest of the rectangle stays unpainted; at height 10 the line is rows 8 and 9.
        p.fillRect(0, h - 2, w, 1, first);
        p.fillRect(0, h - 1, w, 1, second);
    }
}

// The period is read once here, so a field must be built while the desktop's value is still in
// force, before another field's rest sets it to 0.
FieldEdit::FieldEdit(QWidget* parent, const char* name, const QRect& place)
    : QLineEdit(parent), blinkrest_(new QTimer(this)),
      flashtime_(QGuiApplication::styleHints()->cursorFlashTime()) {
    setObjectName(name);
    setGeometry(place);
    // paintEvent draws the border instead, two pixels deep, and the margins keep the text clear of
    // it.
    setFrame(false);
    setTextMargins(2, 2, 2, 2);
    blinkrest_->setSingleShot(true);
    blinkrest_->setInterval(blinkfor);
    // A period of 0 stops the blinking with the caret shown.
    connect(blinkrest_, &QTimer::timeout, this, [] { setflashtime(0); });
}

void FieldEdit::blinkagain() {
    setflashtime(flashtime_);
    blinkrest_->start();
}

void FieldEdit::focusInEvent(QFocusEvent* event) {
    blinkagain();
    QLineEdit::focusInEvent(event);
    reportfocus(event);
}

// Another field, or a dialog's, blinks as the desktop says.
void FieldEdit::focusOutEvent(QFocusEvent* event) {
    // Stopped first, or a late timeout would freeze the caret of whichever field has the focus
    // next.
    blinkrest_->stop();
    setflashtime(flashtime_);
    QLineEdit::focusOutEvent(event);
    reportfocus(event);
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
    // An ignored key goes on to the parent. Alt with a key that yields no text, such as an arrow,
    // still reaches QLineEdit.
    if (event->modifiers().testFlag(Qt::AltModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    blinkagain();
    QLineEdit::keyPressEvent(event);
}

void FieldEdit::mousePressEvent(QMouseEvent* event) {
    blinkagain();
    QLineEdit::mousePressEvent(event);
}

void FieldEdit::reportfocus(const QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // The menu bar's keyboard mode (Alt, or a menu left with Escape) borrows the focus too.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return;
    if (onfocus) onfocus();
}

void FieldEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter p(this);
    drawedge(p, rect(), 0, shadow, highlight);
    drawedge(p, rect(), 1, darkshadow, light);
}

} // namespace plectora
