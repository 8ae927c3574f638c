// Listening in the main window: the Play menu, the play button in the strip below the
// fretboard, Space and Escape wherever the focus is, and the playhead on the step bar.
#include "qt/looks.h"
#include "qt/mainwindow.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace plectora {

namespace {

using namespace std::chrono_literals;

// Clear of the fretboard's notes and of the settings column, level with the render button.
const QRect playbuttonplace(8, 320, 81, 25);
// The window looks again as the next step begins to be heard, when the output knows when that
// is, and wakes when the output has news; else a slow look is enough to notice an audio thread
// that has stopped answering (the watchdog gives it 800 ms).
constexpr auto watchinterval = 250ms;
// The step being heard is drawn lit, in the colour of a lit lamp.
constexpr QRgb litstep = qRgb(214, 20, 16);

// Space and Escape for the main window and everything in it, taken before any control sees
// them, so that a space typed into a number field means nothing.
class PlayKeys : public QObject {
public:
    PlayKeys(QWidget* window, std::function<void()> space, std::function<void()> escape)
        : QObject(window), window_(window), space_(std::move(space)), escape_(std::move(escape)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != window_)
            return false;
        // The menu bar's keyboard mode needs Escape to end.
        if (qobject_cast<QMenuBar*>(watched) != nullptr) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_Space) {
            if (!key->isAutoRepeat()) space_();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            escape_();
            return true;
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> space_;
    std::function<void()> escape_;
};

} // namespace

void TMain::setlistening(Listening* listening) {
    listening_ = listening;
    // The output wakes the window when it has news; it follows only a bar.
    if (listening_ != nullptr)
        listening_->output.onchange([this] {
            if (playtimer_->isActive()) followplaying();
        });
}

void TMain::buildplaying() {
    playbutton_ = new PictureBox(client_, "playbutton", playbuttonplace);
    playbutton_->setToolTip("Play the bar (Space); stop (Space or Escape)");
    playbutton_->onpress = [this](MouseButton) { handle([this] { model_.playdown(); }); };
    playbutton_->onrelease = [this](MouseButton) { handle([this] { model_.playup(); }); };
    playbutton_->onclick = [this] { listen(playorstop); };

    connect(menu_.playbar, &QAction::triggered, this, [this] { listen(playbar); });
    connect(menu_.stop, &QAction::triggered, this, [this] { listen(stopplaying); });
    connect(menu_.hearnotes, &QAction::triggered, this,
            [this] { handle([this] { changehearnotes(model_); }); });
    new PlayKeys(
        this, [this] { listen(playorstop); }, [this] { listen(stopplaying); });

    playtimer_ = new QTimer(this);
    playtimer_->setTimerType(Qt::PreciseTimer);
    playtimer_->setSingleShot(true);
    connect(playtimer_, &QTimer::timeout, this, [this] { followplaying(); });
}

void TMain::listen(void (*action)(MainModel&, Listening&)) {
    if (listening_ == nullptr) return;
    handle([this, action] { action(model_, *listening_); });
    if (model_.view.barplaying) playtimer_->start(watchinterval);
}

void TMain::hearnote() {
    if (listening_ != nullptr) noteentered(model_, *listening_, model_.settings.currentstep);
}

// Drawn only when something has changed: most slow looks find nothing new. While the bar goes
// on only the lit step moves, which nothing else in the window shows or says.
void TMain::followplaying() {
    const int playhead = model_.view.playhead;
    bool more = false;
    runhandler(model_.shell, [this, &more] { more = followplayback(model_, *listening_); });
    if (!more) {
        playtimer_->stop();
        handle([] {});
        return;
    }
    if (model_.view.playhead != playhead) drawplaying();
    // A millisecond on, so that the look finds the next step already heard.
    const auto next = listening_->untilnextstep;
    playtimer_->start(next > next.zero() ? std::chrono::ceil<std::chrono::milliseconds>(next) + 1ms
                                         : std::chrono::milliseconds(watchinterval));
}

void TMain::drawplaying() {
    const MainView& v = model_.view;
    // The whole step is lit, its number and a ring in its block; the block's fill still shows
    // what the step plays.
    for (int k = 1; k <= stepcount; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        const bool lit = v.playhead == k;
        controls_.steptexts[i]->setcolour(QColor(lit ? litstep : looks::black));
        controls_.stepblocks[i]->setring(lit ? std::optional<QColor>(QColor(litstep))
                                             : std::nullopt);
    }
    // Nothing to stop while nothing plays; Escape does nothing then either.
    menu_.stop->setEnabled(v.barplaying);
    const bool pressed = v.playbutton == ButtonPicture::pressed;
    playbutton_->setpicture(v.barplaying
                                ? (pressed ? pictures_.stoppressed : pictures_.stopreleased)
                                : (pressed ? pictures_.playpressed : pictures_.playreleased));
    menu_.hearnotes->setChecked(v.hearnotes);
}

} // namespace plectora
