// The Transpose dialog's controls and their handlers.
#include "qt/transposeform.h"
#include "manipulate/patterntools.h"
#include "qt/controls.h"
#include "qt/framehints.h"
#include "qt/looks.h"
#include <QAction>
#include <QPushButton>
#include <utility>

namespace plectora {
namespace {

// One row per arrow: its caption, its place inside the panel, the signed number of frets it adds,
// and a key that does the same as a click.
struct Arrow {
    const char* name;
    const char* text;
    const char* tooltip;
    int step;
    QPoint corner;
    int pixels;
    Qt::Key key; // the same wherever the focus is
};

// Negative steps sit left of the edit field and positive ones right of it: the field covers x 63
// to 95 in the panel, between the arrows at 45 and 101.
constexpr Arrow arrows[] = {
    {"downfive", "<<", "Five frets lower", -5, {6, 8}, 21, Qt::Key_PageDown},
    {"downone", "<", "One fret lower", -1, {45, 8}, 21, Qt::Key_Down},
    {"upone", ">", "One fret higher", 1, {101, 8}, 24, Qt::Key_Up},
    {"upfive", ">>", "Five frets higher", 5, {126, 8}, 24, Qt::Key_PageUp},
};

} // namespace

// Both models are held by reference, here and in the button's handler, so they must outlive the
// dialog. The child widgets and actions belong to their Qt parents and go with them.
Ttransposeform::Ttransposeform(TransposeDialogModel& model, MainModel& main, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model) {
    setObjectName("transposeform");
    setWindowTitle("Transpose...");
    setFixedSize(176, 129);
    looks::setcolour(this, QPalette::Window, looks::maroon);
    setAutoFillBackground(true);
    setFont(looks::arial(21));

    new CaptionLabel(this, "Label1", {9, 3}, "Enter number of semitones/frets ", looks::arial(11),
                     looks::white);
    new CaptionLabel(this, "Label2", {9, 16}, "to transpose entire pattern:", looks::arial(11),
                     looks::white);
    auto* panel = new Panel(this, "Panel1", {9, 37, 159, 49}, looks::mauve, Bevel::raised);
    panel->setAccessibleName("Amount");

    for (const Arrow& a : arrows) {
        auto* arrow =
            new CaptionLabel(panel, a.name, a.corner, a.text, looks::arial(a.pixels), looks::black);
        arrow->setToolTip(a.tooltip);
        arrow->setAccessibleName(a.tooltip);
        // The step is captured by value, so each handler keeps its own amount after the loop has
        // moved on.
        arrow->onclick = [this, step = a.step] { moveby(step); };
        auto* key = new QAction(this);
        key->setShortcut(a.key);
        connect(key, &QAction::triggered, this, [this, step = a.step] { moveby(step); });
        // A shortcut works only once its action is attached to a widget; creating it with this as
        // parent is not enough.
        addAction(key);
    }

    // The arrows show their amount in the field; a number typed there is the amount too.
    transposeEdit_ = new FieldEdit(panel, "transposeEdit", {63, 8, 33, 27});
    // textEdited fires for the user's typing only. The setText in showamount doesn't raise it, so
    // an amount written by an arrow is not fed back as typed text.
    connect(transposeEdit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { typeamount(model_, text.toStdString()); });
    transposeEdit_->setFont(looks::arial(16, true));
    transposeEdit_->setToolTip("Cannot transpose more than 12 frets");
    transposeEdit_->setAccessibleName("Semitones");
    transposeEdit_->setAccessibleDescription(
        "-12 to 12; the arrow keys move it a semitone, Page Up and Page Down five");
    looks::setcolour(transposeEdit_, QPalette::Base, looks::lightgreen);
    looks::setcolour(transposeEdit_, QPalette::Text, looks::black);

    auto* button = new QPushButton("Transpose", this);
    button->setObjectName("Button1");
    button->setGeometry(55, 96, 65, 25);
    button->setFont(looks::sansserif());
    // As the default button it also answers Enter pressed in the edit field.
    button->setDefault(true);
    // The amount is handed to the main model before accept closes the dialog. Closing by the title
    // bar skips this handler, so leave is not called.
    connect(button, &QPushButton::clicked, this, [this, &main] {
        leave(model_, main);
        accept();
    });
    setTabOrder(transposeEdit_, button);
    setframehints(*this, Frame::modalclosebox);
}

// The model is reset first and the field filled from it, so the dialog doesn't appear with the
// amount of its last use.
void Ttransposeform::showEvent(QShowEvent* event) {
    initTranspose(model_);
    showamount();
    looks::centre(this);
    QDialog::showEvent(event);
}

// The model works out the new amount and the field is rewritten from it, so the text shown is the
// model's and not a sum made here.
void Ttransposeform::moveby(int step) {
    changeit(model_, step);
    showamount();
}

void Ttransposeform::showamount() {
    transposeEdit_->setText(QString::fromStdString(model_.edittext));
}

} // namespace plectora
