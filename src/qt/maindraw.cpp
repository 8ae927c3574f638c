// Drawing the view model: every setter keeps what it is given and repaints only on a change.
#include "qt/accessible.h"
#include "qt/looks.h"
#include "qt/mainwindow.h"
#include <QSignalBlocker>
#include <algorithm>

namespace plectora {

namespace {

QColor blockcolour(BlockFill fill) {
    switch (fill) {
    case BlockFill::black:
        return QColor(looks::black);
    case BlockFill::grey:
        return QColor(looks::grey);
    case BlockFill::lightgreen:
        break;
    }
    return QColor(looks::lightgreen);
}

const QPixmap& lamppicture(Lamp lamp, const Pictures& pictures) {
    static const QPixmap empty;
    switch (lamp) {
    case Lamp::lit:
        return pictures.lamplit;
    case Lamp::dark:
        return pictures.lampdark;
    case Lamp::empty:
        break;
    }
    return empty;
}

// Only a text that differs is set, so the user's cursor stays where it is.
void settext(QLineEdit* field, const std::string& text) {
    const QString value = QString::fromStdString(text);
    if (field->text() != value) field->setText(value);
}

// The program moves a bar without running its handler.
void setposition(QSlider* bar, int position) {
    const QSignalBlocker blocker(bar);
    bar->setValue(position);
}

// Disabled before it is hidden: disabling drops the bar's focus, where hiding would hand it to
// the next field, which would then see the focus arrive without the user moving it there.
void showpopup(QWidget* popup, const PopupState& state) {
    popup->move(state.left, state.top);
    popup->setEnabled(state.enabled);
    popup->setVisible(state.visible);
}

} // namespace

void TMain::drawview() {
    const MainView& v = model_.view;
    MainControls& c = controls_;
    const auto pressed = [](ButtonPicture b) { return b == ButtonPicture::pressed; };
    if (v.barplaying || pressed(v.playbutton) || pressed(v.renderbutton) ||
        std::any_of(v.smallbutton.begin(), v.smallbutton.end(), pressed))
        drawpressed();
    for (std::size_t i = 0; i < stepcount; ++i) {
        c.stepblocks[i]->setfill(blockcolour(v.blockfill[i]));
        c.pitchlabels[i]->settext(QString::fromStdString(v.pitchlabel[i]));
        c.cursors[i]->setpicture(v.cursorshown[i] ? pictures_.stepcursor : QPixmap());
    }
    for (std::size_t i = 0; i < fretpositioncount; ++i)
        c.frets[i]->setfill(v.fretfilled[i] ? std::optional<QColor>(QColor(looks::mauve))
                                            : std::nullopt);

    c.hammerled->setpicture(lamppicture(v.hammerled, pictures_));
    c.advledall->setpicture(lamppicture(v.advledall, pictures_));
    c.advledmark->setpicture(lamppicture(v.advledmark, pictures_));
    c.steelled->setpicture(lamppicture(v.steelled, pictures_));
    c.nylonled->setpicture(lamppicture(v.nylonled, pictures_));
    c.loopled->setpicture(lamppicture(v.loopled, pictures_));
    c.decayled->setpicture(lamppicture(v.decayled, pictures_));

    for (std::size_t i = 0; i < c.smallbuttons.size(); ++i)
        c.smallbuttons[i]->setpicture(v.smallbutton[i] == ButtonPicture::pressed
                                          ? pictures_.smallpressed
                                          : pictures_.smallreleased);
    c.renderbutton->setpicture(v.renderbutton == ButtonPicture::pressed ? pictures_.renderpressed
                                                                        : pictures_.renderreleased);

    showpopup(c.dampenpopup, v.dampenpopup);

    settext(c.speed, v.speedtext);
    settext(c.shuffle, v.shuffletext);
    setposition(c.globaldampbar, v.globaldampbar);
    setposition(c.localdampbar, v.localdampbar);
    menu_.synctempo->setEnabled(v.synctempoenabled);
    menu_.undo->setText(QString::fromStdString(history_.undocaption()));
    menu_.undo->setEnabled(history_.canundo());
    menu_.redo->setText(QString::fromStdString(history_.redocaption()));
    menu_.redo->setEnabled(history_.canredo());
    drawplaying();
    speak(controls_, playbutton_, spoken(model_));
    if (ondrawn) ondrawn();
}

} // namespace plectora
