#pragma once
// The About box.
#include <QDialog>

namespace plectora {

// Where the user guide is: the README installed beside the program, or, for a program run
// from its build folder, where the install puts it.
QString userguide();

class Tform2 : public QDialog {
public:
    explicit Tform2(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace plectora
