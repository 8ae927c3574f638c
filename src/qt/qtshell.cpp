#include "qt/qtshell.h"

#include "qt/looks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>

namespace plectora {

namespace {

void showbox(QWidget* owner, QMessageBox::Icon icon, std::string_view title,
             const std::string& text) {
    QMessageBox box(icon, looks::qtext(title), looks::qtext(text), QMessageBox::Ok, owner);
    // A desktop theme may give the standard buttons icons; every button here is plain text.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    box.exec();
}

} // namespace

void QtShell::showmessage(const std::string& text) {
    drawowner();
    showbox(owner_, QMessageBox::NoIcon, applicationtitle, text);
}

void QtShell::showinformation(const std::string& text) {
    drawowner();
    showbox(owner_, QMessageBox::Information, "Information", text);
}

void QtShell::showerror(const std::string& text) {
    drawowner();
    showbox(owner_, QMessageBox::Critical, applicationtitle, text);
}

void QtShell::drawowner() const {
    if (drawowner_) drawowner_();
}

void QtShell::requestquit() {
    // Queued, so the handler that asks finishes before the event loop stops. The program has
    // decided to end: exit, unlike quit, does not ask the windows to close first, where a
    // window with unsaved changes would ask again.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace plectora
