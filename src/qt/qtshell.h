#pragma once
// The core's boxes as modal message boxes, and its quit request as a queued quit.
#include "view/shell.h"
#include <QPointer>
#include <QWidget>

namespace plectora {

class QtShell : public Shell {
public:
    // The boxes open over owner, once it is set.
    void setowner(QWidget* owner) { owner_ = owner; }

    void showmessage(const std::string& text) override;
    void showinformation(const std::string& text) override;
    void showerror(const std::string& text) override;
    void requestquit() override;

private:
    QPointer<QWidget> owner_;
};

} // namespace plectora
