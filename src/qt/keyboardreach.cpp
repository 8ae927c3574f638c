#include "qt/keyboardreach.h"

#include "qt/looks.h"
#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace plectora {

namespace {

constexpr int ringwidth = 2;

// Top to bottom, and left to right along a row; a row is where the tops are within a few
// pixels, as the fret positions of one string are.
void sortbyrows(std::vector<QWidget*>& widgets, QWidget* client) {
    const auto place = [client](QWidget* w) { return w->mapTo(client, QPoint(0, 0)); };
    std::stable_sort(widgets.begin(), widgets.end(), [&](QWidget* a, QWidget* b) {
        const QPoint pa = place(a), pb = place(b);
        if (std::abs(pa.y() - pb.y()) > 6) return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
}

} // namespace

std::vector<QWidget*> readingorder(const MainControls& c, PictureBox* playbutton) {
    std::vector<QWidget*> order = {c.speed, c.shuffle, c.globaldampbar};
    for (std::size_t i = 0; i < stepcount; ++i) {
        order.push_back(c.steptexts[i]);
        order.push_back(c.stepblocks[i]);
    }
    std::vector<QWidget*> frets(c.frets.begin(), c.frets.end());
    sortbyrows(frets, c.speed->parentWidget());
    order.insert(order.end(), frets.begin(), frets.end());
    for (PictureBox* button : c.smallbuttons)
        order.push_back(button);
    order.push_back(playbutton);
    order.push_back(c.renderbutton);
    order.push_back(c.localdampbar); // while its pop-up shows
    return order;
}

void reachbykeyboard(QWidget* client, const std::vector<QWidget*>& order) {
    for (QWidget* w : order)
        if (auto* control = dynamic_cast<MouseControl*>(w)) control->setFocusPolicy(Qt::TabFocus);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    auto* ring = new FocusRing(client);
    QObject::connect(qApp, &QApplication::focusChanged, ring, [ring](QWidget*, QWidget* now) {
        ring->follow(dynamic_cast<MouseControl*>(now));
    });
}

FocusRing::FocusRing(QWidget* client) : QWidget(client) {
    setObjectName("focusring");
    setAccessibleName("Keyboard focus");
    setAccessibleDescription("The ring around the control that Return presses");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::follow(QWidget* target) {
    if (target == nullptr || !parentWidget()->isAncestorOf(target)) {
        hide();
        return;
    }
    const QRect place(target->mapTo(parentWidget(), QPoint(0, 0)), target->size());
    setGeometry(place.adjusted(-ringwidth - 1, -ringwidth - 1, ringwidth + 1, ringwidth + 1));
    // Only the frame is the ring's: what it surrounds stays visible and takes its events.
    setMask(QRegion(rect()).subtracted(
        QRegion(rect().adjusted(ringwidth + 1, ringwidth + 1, -ringwidth - 1, -ringwidth - 1))));
    raise();
    show();
}

// Yellow outside, black inside, so that it shows on the maroon, the green and the fretboard.
void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(looks::focusyellow));
    painter.fillRect(rect().adjusted(ringwidth, ringwidth, -ringwidth, -ringwidth), Qt::black);
}

} // namespace plectora
