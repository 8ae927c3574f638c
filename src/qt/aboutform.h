#pragma once
// The About box.
#include <QDialog>

namespace plectora {

class Tform2 : public QDialog {
public:
    explicit Tform2(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace plectora
