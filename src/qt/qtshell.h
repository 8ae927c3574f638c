#pragma once
// The core's boxes as modal message boxes, and its quit request as a queued quit.
#include "view/shell.h"
#include <QPointer>
#include <QWidget>
#include <functional>

namespace plectora {

class QtShell : public Shell {
public:
    // The boxes open over owner, once it is set. A box shown inside a handler comes before the
    // handler's own drawing: draw brings the owner in line with the view first, so that the
    // window behind the box is current.
    void setowner(QWidget* owner, std::function<void()> draw) {
        owner_ = owner;
        drawowner_ = std::move(draw);
    }

    void showmessage(const std::string& text) override;
    void showinformation(const std::string& text) override;
    void showerror(const std::string& text) override;
    void requestquit() override;

private:
    void drawowner() const;

    QPointer<QWidget> owner_;
    std::function<void()> drawowner_;
};

} // namespace plectora
