// A bare window of the main window's size with a menu bar and about as many child widgets
// (150 labels in rows), and nothing else: what any Qt program of that shape costs to start.
// With PLECTORA_EXIT_AFTER_STARTUP=1 it quits once the window has been painted, as the
// program does.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

namespace {

class PeerWindow : public QMainWindow {
public:
    PeerWindow() {
        setWindowTitle("Startup peer");
        for (const char* menu : {"File", "Manipulate", "About"})
            menuBar()->addMenu(menu)->addAction("Item");
        auto* client = new QWidget(this);
        client->setFixedSize(742, 361);
        for (int i = 0; i < 150; ++i) {
            auto* label = new QLabel(QString::number(i), client);
            label->setGeometry(8 + (i % 15) * 48, 8 + (i / 15) * 34, 40, 24);
        }
        client->installEventFilter(this);
        setCentralWidget(client);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_ &&
            qEnvironmentVariableIsSet("PLECTORA_EXIT_AFTER_STARTUP")) {
            painted_ = true;
            QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        }
        return QMainWindow::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    PeerWindow window;
    window.show();
    return application.exec();
}
