#pragma once
// The Transpose dialog: four arrows, the arrow keys or a typed number set the amount,
// "Transpose" moves the whole pattern.
#include "view/mainmodel.h"
#include "view/transposeview.h"
#include <QDialog>

class QLineEdit;

namespace plectora {

class Ttransposeform : public QDialog {
public:
    Ttransposeform(TransposeDialogModel& model, MainModel& main, QWidget* parent = nullptr);

protected:
    // Every opening starts again from 0.
    void showEvent(QShowEvent* event) override;

private:
    // What an arrow does, clicked or by its key.
    void moveby(int step);
    void showamount();

    TransposeDialogModel& model_;
    QLineEdit* transposeEdit_ = nullptr;
};

} // namespace plectora
