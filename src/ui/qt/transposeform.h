#pragma once
// The Transpose dialog: four arrows set the amount, "Transpose" moves the whole pattern.
#include <QDialog>
#include "ui/mainmodel.h"
#include "ui/transposeview.h"

namespace plectora {

class Ttransposeform : public QDialog {
public:
    Ttransposeform(TransposeDialogModel& model, MainModel& main, QWidget* parent = nullptr);
};

} // namespace plectora
