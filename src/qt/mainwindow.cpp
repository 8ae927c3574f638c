#include "qt/mainwindow.h"

#include "qt/accessible.h"
#include "qt/framehints.h"
#include "qt/keyboardreach.h"
#include "qt/looks.h"
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace plectora {

TMain::TMain(MainModel& model, FlowHandlers flow, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(model), flow_(std::move(flow)), pictures_(drawfirstpictures()),
      client_(new QWidget(this)) {
    setObjectName("Main");
    setWindowTitle("Plectora V1.15 - KArplus STrong plucked string synth plugin for Tu");
    // What a task bar shows for the program: the application title.
    setWindowIconText(QString::fromUtf8(applicationtitle.data(),
                                        static_cast<qsizetype>(applicationtitle.size())));
    setFont(looks::sansserif());

    client_->setObjectName("client");
    client_->setFixedSize(742, 361);
    looks::setcolour(client_, QPalette::Window, looks::maroon);
    client_->setAutoFillBackground(true);
    client_->installEventFilter(this);
    setCentralWidget(client_);
    controls_ = buildcontrols(client_, pictures_);
    menu_ = buildmenu(menuBar());
    nameclient(client_, controls_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    bindbuttons();
    bindstepbar();
    bindfretboard();
    bindsettings();
    bindmenu();
    buildplaying();
    reachbykeyboard(client_, readingorder(controls_, playbutton_));
    bindkeys();
    drawview();

    adjustSize();
    looks::centre(this);
    setframehints(*this, Frame::captiononly);
}

// Focus leaves the fields while the window goes away; that is no user's move.
TMain::~TMain() {
    controls_.speed->onfocus = nullptr;
    controls_.shuffle->onfocus = nullptr;
}

void TMain::setdialogs(Tform2* about, Ttransposeform* transpose) {
    about_ = about;
    transpose_ = transpose;
}

void TMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) startup();
}

// Without a window manager, or on the offscreen platform, the window may never become active:
// start-up then follows the first show.
void TMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!startupbegun_) QTimer::singleShot(0, this, [this] { startup(); });
}

// A close from outside ends the program as "Cancel" does, unless the flow asks first and the
// user goes back (or a save it asked for fails).
void TMain::closeEvent(QCloseEvent* event) {
    bool ends = false;
    handle([&] {
        if (flow_.closewindow) {
            ends = flow_.closewindow();
        } else {
            flow_.closeprog();
            ends = true;
        }
    });
    if (ends)
        event->accept();
    else
        event->ignore();
}

namespace {

// One file, and a local one: what a file manager drags.
std::optional<std::string> draggedfile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return std::nullopt;
    return url.toLocalFile().toStdString();
}

} // namespace

void TMain::dragEnterEvent(QDragEnterEvent* event) {
    if (ondropfile && draggedfile(event->mimeData())) event->acceptProposedAction();
}

// The question a drop may ask waits until the drag and drop is over.
void TMain::dropEvent(QDropEvent* event) {
    const std::optional<std::string> file = draggedfile(event->mimeData());
    if (!ondropfile || !file) return;
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, path = *file] { handle([&] { ondropfile(path); }); });
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    if (takeswindowkey(watched, event)) return true;
    followsgesture(watched, event);
    if (watched == client_ && event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, [this] {
            checkready();
            // Later still, so that a run that ends once ready ends without it.
            QTimer::singleShot(0, this, [this] { finishpainted(); });
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMain::startup() {
    if (startupbegun_) return;
    startupbegun_ = true;
    handle([this] { flow_.initall(); });
    // Also after a start-up that a file error cut short: undo goes back no further.
    history_.clear();
    startupdone_ = true;
    checkready();
}

void TMain::checkready() {
    if (!painted_ || !startupdone_ || !onready) return;
    const std::function<void()> ready = std::move(onready);
    onready = nullptr;
    ready();
}

void TMain::drawpressed() {
    if (pressedrawn_) return;
    pressedrawn_ = true;
    plectora::drawpressed(pictures_);
}

void TMain::finishpainted() {
    drawpressed();
    if (!afterpaint) return;
    const std::function<void()> after = std::move(afterpaint);
    afterpaint = nullptr;
    after();
}

// A field would take these keys for its own undo and word moves, which mean nothing in a
// number of three digits: ignoring the override hands them to the window's shortcuts.
bool TMain::takeswindowkey(QObject* watched, QEvent* event) const {
    if (event->type() != QEvent::ShortcutOverride) return false;
    if (watched != controls_.speed && watched != controls_.shuffle) return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    if (std::find(windowkeys_.begin(), windowkeys_.end(), pressed) == windowkeys_.end())
        return false;
    event->ignore();
    return true;
}

// A bar moved with the mouse held down is one undo step, however many positions it passes.
void TMain::followsgesture(QObject* watched, QEvent* event) {
    if (watched != controls_.globaldampbar && watched != controls_.localdampbar) return;
    if (event->type() == QEvent::MouseButtonPress) history_.begingesture();
    if (event->type() == QEvent::MouseButtonRelease) history_.endgesture();
}

} // namespace plectora
