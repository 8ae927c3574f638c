/*
 * Paints the still picture behind the fret positions: a guitar neck lying on its side, with
 * headstock, nut, wires, inlays and six strings. drawfretboard makes the pixmap and hands one
 * painter to the paint functions in turn, back to front, so that a later layer covers parts of the
 * earlier ones. They share the edge constants and two tables, one of wires and one of strings. The
 * painter's pen and brush carry over from one function to the next, so a function that needs its
 * own must set it.
 */
#include "qt/looks.h"
#include "qt/pictures.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>

namespace plectora {

namespace {

// The picture box in the main window is as wide as this, but its panel is 617 pixels wide and
// clips the last 16 columns.
constexpr int width = 633;
constexpr int height = 235;
constexpr double neckleft = 64.0; // the nut's right face: fret 1 begins here
constexpr double necktop = 34.0;
constexpr double neckbottom = 170.0;
constexpr double nutleft = 57.0;

// The wires sit in the gaps between the fret columns that the fret positions use.
constexpr std::array<double, 5> wires = {176, 280, 376, 472, 560};

struct StringLook {
    double y;     // the middle of the string's row of fret positions
    double thick; // pixels
    bool wound;
};
// High E at the top.
constexpr std::array<StringLook, 6> strings = {{{48.5, 1.1, false},
                                                {68.5, 1.4, false},
                                                {88.5, 1.8, false},
                                                {112.5, 2.2, true},
                                                {132.5, 2.6, true},
                                                {156.5, 3.0, true}}};

// Two translucent layers make an edge that fades: the darker ends at 34 + 3 + 138 = 175, the
// fainter at 34 + 1 + 142 = 177. Both run past the right edge, where the painter clips them.
void paintshadow(QPainter& p) {
    p.fillRect(QRectF(3, necktop + 3, width, neckbottom - necktop + 2), QColor(30, 6, 12, 90));
    p.fillRect(QRectF(1, necktop + 1, width, neckbottom - necktop + 6), QColor(30, 6, 12, 40));
}

void paintheadstock(QPainter& p) {
    QPainterPath head;
    // Reaches from 4 to 61, under the nut that starts at 57, which hides the ends of the rounded
    // corners.
    head.addRoundedRect(QRectF(4, necktop - 2, nutleft, neckbottom - necktop + 4), 8, 8);
    QLinearGradient wood(0, necktop, 0, neckbottom);
    wood.setColorAt(0.0, QColor(142, 78, 44));
    wood.setColorAt(0.5, QColor(170, 98, 56));
    wood.setColorAt(1.0, QColor(118, 62, 34));
    p.fillPath(head, wood);
    p.setPen(QPen(QColor(70, 34, 18), 1.0));
    // No brush is set at this point, so only the outline is drawn and the gradient stays visible.
    p.drawPath(head);
}

// Rosewood with a faint grain that runs along the neck.
void paintfingerboard(QPainter& p) {
    const QRectF board(neckleft, necktop, width - neckleft, neckbottom - necktop);
    QLinearGradient wood(0, necktop, 0, neckbottom);
    wood.setColorAt(0.0, QColor(56, 31, 22));
    wood.setColorAt(0.45, QColor(86, 52, 34));
    wood.setColorAt(1.0, QColor(48, 26, 17));
    p.fillRect(board, wood);

    // The remainders scatter the streaks but give the same picture on every run. Rows stay within
    // 36 to 167, inside the board. Streak 3 lies at row 36 + 111 = 147, starts at 64 + 393 = 457
    // and would be 219 long, so it is cut to 633 - 457 = 176.
    for (int i = 0; i < 46; ++i) {
        const int y = static_cast<int>(necktop) + 2 + (i * 37) % 132;
        const int start = static_cast<int>(neckleft) + (i * 131) % 420;
        const int length = 60 + (i * 53) % 160;
        const int alpha = 18 + (i * 7) % 20;
        p.fillRect(start, y, std::min(length, width - start), 1,
                   i % 3 == 0 ? QColor(120, 78, 52, alpha) : QColor(24, 12, 8, alpha));
    }

    p.setPen(QPen(QColor(232, 216, 180), 1.5));
    p.drawLine(QPointF(neckleft, necktop + 0.75), QPointF(width, necktop + 0.75));
    p.drawLine(QPointF(neckleft, neckbottom - 0.75), QPointF(width, neckbottom - 0.75));
}

void paintinlays(QPainter& p) {
    // Midway between the third and fourth strings, at (88.5 + 112.5) / 2 = 100.5. The inlays lie
    // in the middle of frets 3 and 5, at x = 328 and 516.
    const double y = (strings[2].y + strings[3].y) / 2.0;
    for (double x : {(wires[1] + wires[2]) / 2.0, (wires[3] + wires[4]) / 2.0}) {
        QRadialGradient pearl(QPointF(x - 2, y - 2), 8.0);
        pearl.setColorAt(0.0, QColor(255, 255, 250));
        pearl.setColorAt(0.6, QColor(220, 214, 200));
        pearl.setColorAt(1.0, QColor(168, 160, 150));
        p.setPen(Qt::NoPen);
        p.setBrush(pearl);
        p.drawEllipse(QPointF(x, y), 6.5, 6.5);
    }
}

void paintnut(QPainter& p) {
    const QRectF nut(nutleft, necktop - 2, neckleft - nutleft, neckbottom - necktop + 4);
    QLinearGradient bone(nut.topLeft(), nut.topRight());
    bone.setColorAt(0.0, QColor(200, 190, 164));
    bone.setColorAt(0.4, QColor(246, 240, 222));
    bone.setColorAt(1.0, QColor(176, 166, 140));
    p.fillRect(nut, bone);
    p.fillRect(QRectF(nut.right() - 1, nut.top(), 1, nut.height()), QColor(60, 40, 26));
}

// Each wire is three columns, shaded as a rounded bar lit from the left, and a shadow.
void paintwires(QPainter& p) {
    const QColor shades[] = {QColor(120, 120, 126), QColor(238, 238, 242), QColor(170, 170, 176),
                             QColor(96, 96, 102), QColor(20, 10, 6, 90)};
    const int top = static_cast<int>(necktop);
    const int length = static_cast<int>(neckbottom - necktop);
    // The wire at 176 fills columns 174 to 178, the last one translucent so that the wood shows
    // through.
    for (double wire : wires)
        for (int i = 0; i < 5; ++i)
            p.fillRect(static_cast<int>(wire) - 2 + i, top, 1, length, shades[i]);
}

// The ridges of a wound string: a darker pixel every other column.
QBrush winding() {
    QPixmap tile(2, 2);
    // A new pixmap's contents are undefined; without this the two unpainted pixels could hide the
    // string's body.
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.fillRect(0, 0, 1, 1, QColor(90, 66, 30, 120));
    p.fillRect(1, 1, 1, 1, QColor(90, 66, 30, 60));
    return QBrush(tile);
}

void paintstrings(QPainter& p) {
    constexpr double post = 18.0; // where the strings wind onto their tuners
    for (const StringLook& s : strings) {
        // Within a string the order matters: shadow, body, winding, highlight, then the tuner
        // post, which covers the string's end. The flat cap stops the line exactly at the post.
        p.setPen(QPen(QColor(10, 4, 2, 110), s.thick, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(post, s.y + 1.6), QPointF(width, s.y + 1.6));

        const QColor body = s.wound ? QColor(196, 164, 104) : QColor(206, 208, 214);
        p.setPen(QPen(body, s.thick, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(post, s.y), QPointF(width, s.y));
        if (s.wound) p.fillRect(QRectF(post, s.y - s.thick / 2, width - post, s.thick), winding());
        // A third of the string's thickness, but at least 0.6 so that it still shows on the
        // thinnest: 1.1 / 3 would be about 0.37.
        p.setPen(QPen(QColor(255, 255, 250, 190), std::max(0.6, s.thick / 3.0)));
        p.drawLine(QPointF(post, s.y - s.thick / 4), QPointF(width, s.y - s.thick / 4));

        QRadialGradient chrome(QPointF(post - 1.5, s.y - 1.5), 5.0);
        chrome.setColorAt(0.0, QColor(255, 255, 255));
        chrome.setColorAt(1.0, QColor(120, 120, 128));
        p.setPen(QPen(QColor(50, 50, 56), 0.8));
        p.setBrush(chrome);
        p.drawEllipse(QPointF(post, s.y), 4.0, 4.0);
    }
}

} // namespace

// Needs a running QGuiApplication, as any QPixmap does. The strings must come last because they
// cross the headstock, nut, board and wires.
QPixmap drawfretboard() {
    QPixmap picture(width, height);
    picture.fill(QColor(looks::maroon));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    paintshadow(p);
    paintheadstock(p);
    paintfingerboard(p);
    paintinlays(p);
    paintnut(p);
    paintwires(p);
    paintstrings(p);
    return picture;
}

} // namespace plectora
