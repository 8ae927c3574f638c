// Every event of the main window, forwarded to its handler.
#include "app/exportmidi.h"
#include "app/exporttarget.h"
#include "commands/editlabels.h"
#include "commands/keyedits.h"
#include "editor/editing.h"
#include "manipulate/patterntools.h"
#include "qt/aboutform.h"
#include "qt/exportdialog.h"
#include "qt/mainwindow.h"
#include "qt/transposeform.h"
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>

namespace plectora {

namespace {

// The four small buttons, in the order of controls_.smallbuttons: what a click does, and its
// undo step's name. The Edit menu's items for the last three do the same.
struct SmallButton {
    // Given to buttondown and buttonup, so that the model knows which picture goes down or up; the
    // click function needs no id.
    PictureButtonId id;
    void (*click)(MainModel&);
    std::string_view label;
};
// Entry 0 is the hammer button, which has no item in the Edit menu, and bindmenu counts on that
// when it takes entries 1 to 3. Moving an entry breaks both that pairing and the one with the
// pictures.
constexpr std::array<SmallButton, 4> smallbuttons = {{
    {PictureButtonId::hammerbutton, changehammer, editlabels::hammeron},
    {PictureButtonId::advbutton, doadvance, editlabels::autoadvance},
    {PictureButtonId::timbrebutton, changestringtype, editlabels::material},
    {PictureButtonId::Outputbutton, changeendtype, editlabels::outputtype},
}};

} // namespace

// Press and release only change the picture, so they go through handle; the click changes the
// pattern's settings and goes through edit with a label for its undo step.
void TMain::bindbuttons() {
    for (std::size_t i = 0; i < smallbuttons.size(); ++i) {
        PictureBox* button = controls_.smallbuttons[i];
        const SmallButton& small = smallbuttons[i];
        button->onpress = [this, id = small.id](MouseButton) {
            handle([&] { model_.buttondown(id); });
        };
        button->onrelease = [this, id = small.id](MouseButton) {
            handle([&] { model_.buttonup(id); });
        };
        // Holding small by reference outlives the loop because the table is a constant of the
        // whole program, whereas i and button are gone when the click comes.
        button->onclick = [this, &small] { edit(small.label, [&] { small.click(model_); }); };
    }

    PictureBox* render = controls_.renderbutton;
    // With tracking on, Qt also delivers moves made while no mouse button is held, so a pointer
    // merely passing over the picture can reach renderup.
    render->setMouseTracking(true);
    render->onpress = [this](MouseButton) { handle([this] { model_.renderdown(); }); };
    render->onmove = [this] { handle([this] { model_.renderup(); }); };
    render->onclick = [this] { handle([this] { flow_.rendergo(); }); };
}

// Handlers keep the step number k, from 1, while the arrays count from 0: step 16 sits in slot 15.
// Both are made fresh in each round, and k is captured by value.
void TMain::bindstepbar() {
    for (int k = 1; k <= stepcount; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        controls_.steptexts[i]->onclick = [this, k] {
            edit(editlabels::stepcursor, [&] { gotostep(model_, k); });
        };
        // A block acts on the press and not on a completed click. The mouse button chooses the
        // undo label as well as the change, so both must get the same one.
        controls_.stepblocks[i]->onpress = [this, k](MouseButton button) {
            edit(editlabels::stepblock(button), [&] { stepstate(model_, k, button); });
        };
        // Step 1's label gets no handler, so findcomponentno is called from here with 2 to 16
        // only.
        if (k > 1)
            controls_.pitchlabels[i]->onclick = [this, k] {
                handle([&] { model_.findcomponentno(k); });
            };
    }
}

// Code c sits in slot c - firstfret, as buildcontrols stored it. The counter has 16 bits, so
// lastfret must stay below 65535 or the loop would wrap to 0 and never end.
void TMain::bindfretboard() {
    for (std::uint16_t code = firstfret; code <= lastfret; ++code) {
        ShapeBox* fret = controls_.frets[static_cast<std::size_t>(code - firstfret)];
        // The press and the release are one note entry, one undo step.
        fret->onpress = [this, code](MouseButton button) {
            // The gesture opens before the first edit, so that the note and the advance made at
            // the release both fall inside it.
            history_.begingesture();
            edit(editlabels::noteentry, [&] {
                dofret(model_, code, button);
                hearnote();
            });
        };
        // The advance to the next step waits for the release. The gesture closes after that edit;
        // closed before it, the advance would become an undo step of its own.
        fret->onrelease = [this, code](MouseButton button) {
            edit(editlabels::noteentry, [&] { nextstep(model_, code, button); });
            history_.endgesture();
        };
    }
}

void TMain::bindsettings() {
    // Typing only keeps the view's text; the handlers read it when the focus moves.
    connect(controls_.speed, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.view.speedtext = text.toStdString(); });
    // textEdited fires for the user's typing but not for setText, so a redraw that sets the field
    // does not write back into the view.
    connect(controls_.shuffle, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.view.shuffletext = text.toStdString(); });
    // SpeedChange gets no text of its own: it works from the model, where the typing has already
    // been kept.
    controls_.speed->onfocus = [this] { edit(editlabels::tempo, [this] { SpeedChange(model_); }); };
    controls_.shuffle->onfocus = [this] {
        edit(editlabels::shuffle, [this] { changeshuffle(model_); });
    };

    // Drawing blocks the bars' signals, so these run for the user's moves only.
    connect(controls_.globaldampbar, &QSlider::valueChanged, this, [this](int position) {
        // The view takes the new position before the edit runs, because drawview sets the bar from
        // the view: with the old value there, the next drawing would pull the bar back.
        model_.view.globaldampbar = position;
        edit(editlabels::globaldamping, [&] { globaldamp(model_, position); });
    });
    connect(controls_.localdampbar, &QSlider::valueChanged, this, [this](int position) {
        model_.view.localdampbar = position;
        edit(editlabels::stepdamping, [&] { localdamp(model_, position); });
    });
    controls_.globaldampbar->installEventFilter(this);
    controls_.localdampbar->installEventFilter(this);
    // The face shows beside the bar as a narrow strip at each end, and a release there puts the
    // pop-up away.
    controls_.popupface->onrelease = [this](MouseButton) { handle([this] { hidepopup(model_); }); };
}

void TMain::bindmenu() {
    const auto bind = [this](QAction* item, std::function<void()> handler) {
        connect(item, &QAction::triggered, this,
                [this, handler = std::move(handler)] { handle(handler); });
    };
    // The label is a view, not a copy, so its characters must outlive the connection; pass
    // constants such as those of editlabels.
    const auto bindedit = [this](QAction* item, std::string_view label,
                                 std::function<void()> handler) {
        connect(item, &QAction::triggered, this,
                [this, label, handler = std::move(handler)] { edit(label, handler); });
    };
    bindedit(menu_.clear, editlabels::clear, [this] { clearClick(model_); });
    // When the dialog gives back no path, nothing is written. The export leaves the pattern alone,
    // so it is bound without an undo label.
    bind(menu_.exportmidi, [this] {
        if (const auto path = askmidipath(this, exportname(model_.host.patternfile, ".mid")))
            exportmidi(model_, *path);
    });
    bind(menu_.renderandgo, [this] { flow_.rendergo(); });
    bind(menu_.cancel, [this] { flow_.closeprog(); });
    // The dialog runs to its end inside one edit, so it makes one undo step at most. The pointer
    // is null until main has built the dialogs after the first paint; until then the item does
    // nothing.
    bindedit(menu_.transpose, editlabels::transpose, [this] {
        if (transpose_ != nullptr) transpose_->exec();
    });
    bindedit(menu_.randomall, editlabels::randomall, [this] { RandomallClick(model_); });
    bindedit(menu_.mixupnotes, editlabels::mixupnotes, [this] { mixupnotesClick(model_); });
    bindedit(menu_.synctempo, editlabels::temposync, [this] { dotemposync(model_); });
    bind(menu_.about, [this] {
        if (about_ != nullptr) about_->exec();
    });
    bind(menu_.userguide, [this] {
        const QString guide = userguide();
        // When the desktop cannot open the guide, the user is told its path instead.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(guide)))
            model_.shell.showmessage("The user guide is " + guide.toStdString());
    });
    // Undo and redo go through bind: recorded as edits, they would add steps to the history they
    // walk.
    bind(menu_.undo, [this] { history_.undo(); });
    bind(menu_.redo, [this] { history_.redo(); });
    bind(menu_.keyboard, [this] { model_.shell.showmessage(keyboardlist() + windowkeyslist); });
    const std::array<QAction*, 3> buttonitems = {menu_.autoadvance, menu_.material,
                                                 menu_.outputtype};
    for (std::size_t i = 0; i < buttonitems.size(); ++i) {
        // The offset skips the hammer button: item 0 is auto advance, entry 1, and item 2 is the
        // output type, entry 3.
        const SmallButton& small = smallbuttons[i + 1];
        bindedit(buttonitems[i], small.label, [this, &small] { small.click(model_); });
    }
}

// The text starts with a line break because it is appended to keyboardlist(). Nothing ties it to
// the shortcuts, so a key changed in bindkeys must be changed here by hand.
const std::string TMain::windowkeyslist =
    "\nCtrl+Return: Render and go\nF10: the menu bar\nAlt and a menu's letter: that menu\nF1: the "
    "user guide\nTab, Shift+Tab: the next or the previous control\nReturn, Shift+Return: the "
    "control pressed with the left or the right button\nSpace: play the bar, or stop\nEscape: stop";

// Each key edit is one undo step. The keys work wherever the focus is: the fields hand them
// over (takeswindowkey), as they do the undo and redo keys.
void TMain::bindkeys() {
    // Menu item i belongs to key edit i, so the two lists must keep the same order.
    for (std::size_t i = 0; i < keyedits.size(); ++i)
        connect(menu_.keyitems[i], &QAction::triggered, this, [this, &key = keyedits[i]] {
            edit(key.label, [&] {
                key.run(model_);
                if (key.entersnote) hearnote();
            });
        });
    // Render and go, as its menu item does it, from the main keys and the keypad's.
    auto* rendergo = new QAction(this);
    // Qt tells the main Return key from the keypad's Enter, so each needs its own sequence.
    rendergo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    // Triggering the menu item, not the flow, keeps the key and the item alike, and a disabled
    // item ignores the key too.
    connect(rendergo, &QAction::triggered, menu_.renderandgo, &QAction::trigger);
    addAction(rendergo);
    // F10 opens the first menu at its first item, as Right opens the next menus, and the
    // arrow keys walk the menu bar from there.
    auto* menubar = new QAction(this);
    menubar->setShortcut(Qt::Key_F10);
    connect(menubar, &QAction::triggered, this, [this] {
        // This needs a menu bar whose first entry is a menu with at least one item.
        QAction* first = menuBar()->actions().constFirst();
        menuBar()->setActiveAction(first);
        first->menu()->setActiveAction(first->menu()->actions().constFirst());
    });
    addAction(menubar);

    // The list is a snapshot: it must come after both addAction calls, and a shortcut added or
    // changed later would be missing from windowkeys_.
    QList<QAction*> keyed = actions() + QList<QAction*>{menu_.undo, menu_.redo};
    keyed += QList<QAction*>(menu_.keyitems.begin(), menu_.keyitems.end());
    for (const QAction* action : keyed)
        for (const QKeySequence& keys : action->shortcuts())
            windowkeys_.push_back(keys);
    controls_.speed->installEventFilter(this);
    controls_.shuffle->installEventFilter(this);
}

} // namespace plectora
