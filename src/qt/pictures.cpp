/*
 * Paints the main window's buttons, lamps and step strip in code with QPainter. Each helper
 * returns one pixmap; both button shapes go through paintbutton for shadow, face, gloss and rim,
 * and bring only their own outline and caption. drawfirstpictures starts a new set and drawpressed
 * fills in the rest of it, so drawpictures runs them in that order. QPixmap needs the application
 * object to exist first.
 */
#include "qt/pictures.h"

#include "qt/looks.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace plectora {

namespace {

// A new pixmap's contents are undefined until filled; transparent lets the background show around
// rounded shapes.
QPixmap blank(int width, int height) {
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    return picture;
}

// A glossy green face on a drop shadow; pressed, it sits lower, darker and without shine.
void paintbutton(QPainter& p, const QPainterPath& outline, bool pressed) {
    const QRectF box = outline.boundingRect();
    // Painted first, so that the face covers all but the strip sticking out below.
    if (!pressed) p.fillPath(outline.translated(0.5, 2.0), QColor(40, 10, 16, 150));

    QLinearGradient body(box.topLeft(), box.bottomLeft());
    body.setColorAt(0.0, pressed ? QColor(72, 140, 72) : QColor(150, 222, 140));
    body.setColorAt(0.5, pressed ? QColor(46, 118, 50) : QColor(78, 170, 78));
    body.setColorAt(1.0, pressed ? QColor(40, 96, 42) : QColor(36, 112, 44));
    p.fillPath(outline, body);

    if (!pressed) {
        // For the 25 x 21 oval the shine is 16 wide and 8.82 high; corners of half its height
        // round its ends fully.
        const QRectF shine(box.left() + box.width() * 0.18, box.top() + 1.5, box.width() * 0.64,
                           box.height() * 0.42);
        QLinearGradient gloss(shine.topLeft(), shine.bottomLeft());
        gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
        gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
        QPainterPath path;
        path.addRoundedRect(shine, shine.height() / 2, shine.height() / 2);
        p.fillPath(path, gloss);
    }
    p.setPen(QPen(QColor(20, 60, 24), 1.0));
    p.drawPath(outline);
}

QPixmap smallbutton(bool pressed) {
    // Released, the shadow reaches down to 0.5 + 21 + 2 = 23.5; pressed, there is none and the rim
    // ends at 23.
    QPixmap picture = blank(28, pressed ? 24 : 25);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addEllipse(pressed ? QRectF(1.5, 1.5, 25, 21) : QRectF(1.5, 0.5, 25, 21));
    paintbutton(p, outline, pressed);
    return picture;
}

// A rounded green button 24 pixels high with its caption on the face.
QPixmap captionbutton(int width, const char* caption, bool pressed) {
    QPixmap picture = blank(width, 24);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The 3 spare pixels leave room for rim, shadow and the pressed shift: at width 113 the face
    // ends at 110.5, or at 111.5 pressed.
    const double facewidth = width - 3;
    const QRectF face = pressed ? QRectF(1.5, 1.5, facewidth, 21) : QRectF(0.5, 0.5, facewidth, 21);
    QPainterPath outline;
    outline.addRoundedRect(face, 10, 10);
    paintbutton(p, outline, pressed);

    p.setFont(looks::arial(14, true, true));
    // The dark copy goes down first, one pixel right of and below the light one, which would
    // otherwise be hidden by it.
    p.setPen(QColor(10, 50, 14, 170));
    p.drawText(face.translated(1, 1.5), Qt::AlignCenter, caption);
    p.setPen(pressed ? QColor(220, 236, 214) : QColor(255, 255, 255));
    p.drawText(face.translated(0, 0.5), Qt::AlignCenter, caption);
    return picture;
}

QPixmap renderbutton(bool pressed) {
    return captionbutton(113, "render & go", pressed);
}

QPixmap lamp(bool lit) {
    QPixmap picture = blank(11, 10);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bulb(0.5, 0.5, 10, 9);
    // The glow's centre lies up and left of the bulb's middle (5.5, 5); past radius 6 the last
    // colour carries on.
    QRadialGradient glow(QPointF(4.2, 3.6), 6.0);
    if (lit) {
        glow.setColorAt(0.0, QColor(255, 236, 226));
        glow.setColorAt(0.35, QColor(255, 64, 48));
        glow.setColorAt(1.0, QColor(150, 0, 0));
    } else {
        glow.setColorAt(0.0, QColor(150, 92, 92));
        glow.setColorAt(0.4, QColor(96, 26, 26));
        glow.setColorAt(1.0, QColor(52, 8, 10));
    }
    p.setBrush(glow);
    p.setPen(QPen(QColor(30, 4, 6), 1.0));
    p.drawEllipse(bulb);
    return picture;
}

QPixmap stepcursor() {
    QPixmap picture(20, 8);
    picture.fill(QColor(looks::lightgreen));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(looks::black));
    p.drawPolygon(QPolygonF({QPointF(3, 0.5), QPointF(17, 0.5), QPointF(10, 7.5)}));
    return picture;
}

QPixmap stepstrip() {
    constexpr int width = 335;
    constexpr int height = 26;
    constexpr int firstline = 22; // between the blocks of steps 1 and 2
    constexpr int pitch = 21;     // the blocks' spacing
    QPixmap picture(width, height);
    picture.fill(QColor(looks::lightgreen));
    QPainter p(&picture);
    // Fifteen lines part sixteen steps, from x = 22 to 22 + 21 x 14 = 316. Each fourth one (85,
    // 169, 253) is darker and full height; the others stop 3 pixels short at both ends.
    for (int k = 1; k < 16; ++k) {
        const int x = firstline + pitch * (k - 1);
        const bool beat = k % 4 == 0;
        p.fillRect(x, beat ? 0 : 3, 1, beat ? height : height - 6,
                   beat ? QColor(40, 88, 40) : QColor(84, 140, 84));
    }
    return picture;
}

} // namespace

Pictures drawfirstpictures() {
    Pictures pictures;
    pictures.smallreleased = smallbutton(false);
    pictures.renderreleased = renderbutton(false);
    pictures.lamplit = lamp(true);
    pictures.lampdark = lamp(false);
    pictures.stepcursor = stepcursor();
    pictures.fretboard = drawfretboard();
    pictures.stepstrip = stepstrip();
    pictures.playreleased = captionbutton(81, "play", false);
    return pictures;
}

void drawpressed(Pictures& pictures) {
    pictures.smallpressed = smallbutton(true);
    pictures.renderpressed = renderbutton(true);
    pictures.playpressed = captionbutton(81, "play", true);
    pictures.stopreleased = captionbutton(81, "stop", false);
    pictures.stoppressed = captionbutton(81, "stop", true);
}

Pictures drawpictures() {
    Pictures pictures = drawfirstpictures();
    drawpressed(pictures);
    return pictures;
}

} // namespace plectora
