#pragma once
// The main window: builds the controls, forwards each event to its handler in the core and
// draws the view model after every handler. It holds no logic of its own.
#include "app/listening.h"
#include "commands/edithistory.h"
#include "qt/maincontrols.h"
#include "qt/mainmenu.h"
#include "qt/pictures.h"
#include "view/flow.h"
#include "view/mainmodel.h"
#include <QKeySequence>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <string_view>
#include <vector>

namespace plectora {

class Tform2;
class Ttransposeform;

class TMain : public QMainWindow {
public:
    TMain(MainModel& model, FlowHandlers flow, QWidget* parent = nullptr);
    ~TMain() override;

    // The dialogs that "About Plectora..." and "Transpose..." open.
    void setdialogs(Tform2* about, Ttransposeform* transpose);
    // What the Play menu, the play button, Space and Escape drive; without it they do nothing.
    void setlistening(Listening* listening);

    // Brings every control in line with the view model.
    void drawview();
    // A change from outside the window (the host's pattern), run and recorded as one undo step.
    void outsideedit(std::string_view label, const std::function<void()>& change) {
        edit(label, change);
    }
    const Pictures& pictures() const { return pictures_; }

    // Runs once, as soon as the window has been painted and start-up has run.
    std::function<void()> onready;
    // Runs once, soon after the first paint: what the window does not need to appear.
    std::function<void()> afterpaint;
    // Runs after every drawing of the view: the editing mode's title follows the pattern.
    std::function<void()> ondrawn;
    // A file dropped on the window, handled once the drop is over; without it nothing drops.
    std::function<void(const std::string&)> ondropfile;

    const MainMenu& menu() const { return menu_; }
    // Runs a handler of another part of the program as the window's own handlers run.
    void run(const std::function<void()>& handler) { handle(handler); }
    // Another pattern is in the window: undo goes back no further.
    void forgethistory() { history_.clear(); }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Runs one handler as the core runs every event handler, then draws the view.
    template <class Handler> void handle(Handler&& handler) {
        runhandler(model_.shell, handler);
        if (listening_ != nullptr) followedits(model_, *listening_);
        drawview();
    }
    // Runs one handler as handle does and records what it changed as one undo step.
    template <class Handler> void edit(std::string_view label, Handler&& handler) {
        handle([&] { history_.edit(label, handler); });
    }
    void startup();
    void checkready();
    void drawpressed(); // the pictures the first paint does without, before they may show
    void finishpainted();
    void bindbuttons();
    void bindstepbar();
    void bindfretboard();
    void bindsettings();
    void bindmenu();
    void buildplaying();
    void listen(void (*action)(MainModel&, Listening&));
    void hearnote();
    static const std::string windowkeyslist; // the window's own keys, for the keyboard list
    void followplaying();
    void drawplaying();
    void bindkeys();
    bool takeswindowkey(QObject* watched, QEvent* event) const;
    void followsgesture(QObject* watched, QEvent* event);

    MainModel& model_;
    EditHistory history_{model_};
    std::vector<QKeySequence> windowkeys_; // the window's even where a field has the focus
    FlowHandlers flow_;
    Pictures pictures_;
    QWidget* client_;
    MainControls controls_;
    MainMenu menu_;
    Tform2* about_ = nullptr;
    Ttransposeform* transpose_ = nullptr;
    Listening* listening_ = nullptr;
    PictureBox* playbutton_ = nullptr;
    QTimer* playtimer_ = nullptr;
    bool startupbegun_ = false;
    bool startupdone_ = false;
    bool painted_ = false;
    bool pressedrawn_ = false;
};

} // namespace plectora
