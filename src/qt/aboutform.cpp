// The About box: the program's name, version and thanks, and "Ok".
#include "qt/aboutform.h"
#include "qt/controls.h"
#include "qt/framehints.h"
#include "qt/looks.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace plectora {
namespace {

constexpr QRgb largename = qRgb(158, 89, 101);

// One caption of the box. The name is what the constructor later finds a label by.
struct Text {
    const char* name;
    const char* text;
    QPoint corner;
    QFont font;
    QRgb colour;
};

} // namespace

QString userguide() {
    // The path starts from the program's own folder, so the working directory has no influence on
    // it.
    const QString beside = QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(PLECTORA_GUIDE_FROM_PROGRAM));
    // The fallback path is returned without a test that a file exists there, so a caller may get a
    // path to nothing.
    return QFileInfo(beside).isFile() ? beside : QStringLiteral(PLECTORA_GUIDE);
}

// CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back the
// title alone. Ok or the Escape key ends the dialog.
Tform2::Tform2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("form2");
    setWindowTitle("About..");
    setFixedSize(417, 177);
    looks::setcolour(this, QPalette::Window, looks::maroon);
    setAutoFillBackground(true);
    setFont(looks::sansserif());

    // The large name comes first so that every other text lies on top of it.
    const Text texts[] = {
        {"Label5", "Plectora", {-16, 56}, looks::arial(120, false, true), largename},
        {"Label1",
         "Plectora plucked string synth",
         {20, 8},
         looks::arial(27, true, true),
         looks::mauve},
        {"Label2", "Version 1.15 February 2002", {24, 40}, looks::arial(13), looks::mauve},
        {"Label6",
         "Thanks to the author of Tu for making this plugin possible,",
         {24, 80},
         looks::arial(11),
         looks::white},
        {"Label7",
         "and to everyone who downloaded and used this plugin-",
         {24, 96},
         looks::arial(11),
         looks::white},
        {"Label8", "thanks for being interested in it.", {24, 112}, looks::arial(11), looks::white},
        {"Label9",
         "For more information see the readme file.",
         {24, 128},
         looks::sansserif(),
         looks::white},
    };
    // No pointer is kept: the dialog is the labels' parent and deletes them.
    for (const Text& t : texts)
        new CaptionLabel(this, t.name, t.corner, t.text, t.font, t.colour);
    // The result of findChild is used unchecked, here and for Label9, so both names must stay in
    // the list above.
    findChild<QWidget*>("Label1")->setToolTip("KArplus STrong plucked string synthesiser");
    const QString guide = "The user guide: " + userguide();
    findChild<QWidget*>("Label9")->setToolTip(guide);
    setAccessibleDescription(guide);

    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("Button1");
    ok->setGeometry(176, 144, 65, 25);
    // As the default button it also answers the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setframehints(*this, Frame::modalcaptiononly);
}

void Tform2::showEvent(QShowEvent* event) {
    // QDialog's own handler places a dialog that has not been moved yet, so the centring comes
    // first. It is repeated whenever the box is shown.
    looks::centre(this);
    QDialog::showEvent(event);
}

} // namespace plectora
