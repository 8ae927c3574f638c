// The Transpose dialog's controls and their handlers.
#include "ui/qt/transposeform.h"
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <functional>
#include <utility>
#include "manipulate/patterntools.h"

namespace plectora {
namespace {

const QColor maroon(127, 48, 63);
const QColor mauve(191, 156, 163);
const QColor lightgreen(127, 191, 127);

QFont pixelfont(const QString& family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A child widget normally lets its parent show through, so the colour would not appear without the
// automatic fill.
void setbackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void settextcolour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel* caption(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(pixelfont("Arial", 11));
    settextcolour(label, Qt::white);
    return label;
}

// A text that acts on a left press and release over it, like a button without a face.
class ArrowText : public QLabel {
public:
    ArrowText(const QString& text, QWidget* parent, std::function<void()> onclick)
        : QLabel(text, parent), onclick_(std::move(onclick)) {
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

protected:
    // Accepting the press makes Qt send the release here too, even if the pointer has moved off.
    // An ignored press would pass to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The position is relative to the label: on one of 24 by 24, a release at (10, 10) acts
        // and one at (30, 10) does nothing, so a press can be called off by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onclick_();
    }

private:
    std::function<void()> onclick_;
};

} // namespace

// main is captured by reference in the Transpose handler, so it must outlive the dialog.
Ttransposeform::Ttransposeform(TransposeDialogModel& model, MainModel& main, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      model_(model), transposeEdit_(nullptr) {
    setObjectName("transposeform");
    setWindowTitle("Transpose...");
    setFixedSize(176, 129);
    setbackground(this, maroon);
    // The two arrows with pixels 0 inherit this size; the other texts set their own.
    setFont(pixelfont("Arial", 21));

    caption(this, "Label1", "Enter number of semitones/frets ", {9, 3, 158, 14});
    caption(this, "Label2", "to transpose entire pattern:", {9, 16, 131, 14});

    // Children of the panel are placed relative to it: the arrow at (6, 8) lies at (15, 45) in the
    // dialog.
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setGeometry(9, 37, 159, 49);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    setbackground(panel, mauve);

    struct Arrow {
        const char* name;
        const char* text;
        const char* tooltip;
        // Frets added to the amount by one click; negative is lower.
        int step;
        QRect place;
        int pixels; // 0: the dialog's own font
    };
    const Arrow arrows[] = {
        {"downfive", "<<", "Five frets lower", -5, {6, 8, 24, 24}, 0},
        {"downone", "<", "One fret lower", -1, {45, 8, 12, 24}, 0},
        {"upone", ">", "One fret higher", 1, {101, 8, 14, 27}, 24},
        {"upfive", ">>", "Five frets higher", 5, {126, 8, 28, 27}, 24},
    };
    for (const Arrow& a : arrows) {
        // step is copied, since a refers to a local table that is gone when a click comes. The
        // handler uses transposeEdit_, which is created only after this loop, but before any click
        // can arrive.
        auto* arrow = new ArrowText(a.text, panel, [this, step = a.step] {
            changeit(model_, step);
            // The text is taken afresh from the model after the change, so the field shows what
            // the model settled on and no second sum is kept here.
            showamount();
        });
        arrow->setObjectName(a.name);
        arrow->setGeometry(a.place);
        arrow->setToolTip(a.tooltip);
        if (a.pixels != 0) arrow->setFont(pixelfont("Arial", a.pixels));
        settextcolour(arrow, Qt::black);
    }

    // What "Transpose" uses is the amount the arrows set, so the field only shows it.
    transposeEdit_ = new QLineEdit("0", panel);
    transposeEdit_->setObjectName("transposeEdit");
    transposeEdit_->setGeometry(63, 8, 33, 27);
    transposeEdit_->setReadOnly(true);
    transposeEdit_->setFont(pixelfont("Arial", 16, true));
    transposeEdit_->setToolTip("Cannot transpose more than 12 frets");
    QPalette editpalette = transposeEdit_->palette();
    // Base is the role a line edit paints behind its text; setting Window, as setbackground does,
    // would not colour it.
    editpalette.setColor(QPalette::Base, lightgreen);
    editpalette.setColor(QPalette::Text, Qt::black);
    transposeEdit_->setPalette(editpalette);

    auto* button = new QPushButton("Transpose", this);
    button->setObjectName("Button1");
    button->setGeometry(55, 96, 65, 25);
    button->setFont(pixelfont("MS Sans Serif", 11));
    button->setDefault(true);
    // leave runs before accept closes the dialog. Closing it from the title bar does not come
    // through this handler.
    connect(button, &QPushButton::clicked, this, [this, &main] {
        leave(model_, main);
        accept();
    });

    setTabOrder(transposeEdit_, button);
}

void Ttransposeform::showEvent(QShowEvent* event) {
    // Done at showing and not in the constructor, so a dialog shown again is prepared again.
    // showamount has to follow, as it displays what initTranspose left in the model.
    initTranspose(model_);
    showamount();
    // For 176 by 129 the dialog's own centre is (87, 64), which is taken from the screen's centre
    // to get the top left corner.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void Ttransposeform::showamount() { transposeEdit_->setText(QString::fromStdString(model_.edittext)); }

} // namespace plectora
