// The About box: the program's name, version and thanks, and "Ok".
#include "ui/qt/aboutform.h"
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace plectora {
namespace {

const QColor maroon(127, 48, 63);
const QColor mauve(191, 156, 163);
const QColor bigname(158, 89, 101);

struct Text {
    const char* name;
    const char* text;
    // Left, top, width and height in pixels, relative to the parent.
    QRect place;
    const char* family;
    int pixels;
    bool bold, italic;
    QColor colour;
};

// The parent owns the label and deletes it. The font size is in pixels like the rectangles, so the
// text keeps its proportion to its place.
QLabel* addtext(QWidget* parent, const Text& t) {
    auto* label = new QLabel(t.text, parent);
    label->setObjectName(t.name);
    label->setGeometry(t.place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(t.family);
    font.setPixelSize(t.pixels);
    font.setBold(t.bold);
    font.setItalic(t.italic);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, t.colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// CustomizeWindowHint drops the default window decorations, so the flags ask for a title bar but
// no close button.
Tform2::Tform2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("form2");
    setWindowTitle("About..");
    setFixedSize(417, 177);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, maroon);
    setPalette(palette);
    setAutoFillBackground(true);
    // Reaches the button, which sets no font of its own; the labels each get theirs in addtext.
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);

    // The large name goes first so that every other text lies on top of it.
    QLabel* name = addtext(this, {"Label5", "Plectora", {-16, 56, 461, 134}, "Arial", 120, false,
                                  true, bigname});
    // Fills the label's rectangle with the maroon inherited from the dialog. It spans 445 across
    // and 190 down, past the 417 by 177 dialog, and is clipped at the edges.
    name->setAutoFillBackground(true);

    const Text texts[] = {
        {"Label1", "Plectora plucked string synth", {20, 8, 378, 32}, "Arial", 27, true, true,
         mauve},
        {"Label2", "Version 1.15 February 2002", {24, 40, 160, 16}, "Arial", 13, false, false,
         mauve},
        {"Label6", "Thanks to the author of Tu for making this plugin possible,", {24, 80, 296, 14},
         "Arial", 11, false, false, Qt::white},
        {"Label7", "and to everyone who downloaded and used this plugin-", {24, 96, 270, 14},
         "Arial", 11, false, false, Qt::white},
        {"Label8", "thanks for being interested in it.", {24, 112, 151, 14}, "Arial", 11, false,
         false, Qt::white},
        {"Label9", "For more information see the readme file.", {24, 128, 190, 13},
         "MS Sans Serif", 11, false, false, Qt::white},
    };
    for (const Text& t : texts)
        addtext(this, t);
    // Found by object name, so the name in the table and this one must change together, or
    // findChild returns null.
    findChild<QLabel*>("Label1")->setToolTip("KArplus STrong plucked string synthesiser");

    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("Button1");
    ok->setGeometry(176, 144, 65, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void Tform2::showEvent(QShowEvent* event) {
    // The dialog's own centre is (208, 88); taking it from the screen's centre gives the top left
    // corner. Without a screen, the position is left alone.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace plectora
