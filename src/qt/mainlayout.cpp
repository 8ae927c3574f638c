/*
 * Builds the controls of the main window's client area at fixed pixel places and hands back
 * pointers to them in one MainControls. A table of pictures, labels and bevels is worked through
 * first, then come the fretboard, the fields, the step bar, the damping bars and the pop-up. That
 * order matters, because a Qt widget made later lies above its earlier siblings. Each builder
 * writes into the shared MainControls, through a slot function or by step or fret number, and the
 * parent widgets own what was made. What changes while the program runs, such as lamps and
 * cursors, is left for the drawing to fill in.
 */
#include "qt/looks.h"
#include "qt/maincontrols.h"
#include "view/mainview.h"
#include "view/stepbar.h"
#include "view/tooltips.h"
#include <QPalette>
#include <string>

namespace plectora {

namespace {

// The three picture kinds need a slot in their table row; labels and bevels have none. A new kind
// needs its own case in buildclientpart, or no widget is made for it.
enum class Kind { label, rightlabel, smallbutton, renderbutton, lamp, leftbevel, bottombevel };

// Where buildcontrols keeps a picture of the table.
using Slot = PictureBox*& (*)(MainControls&);

// Turns a member into a plain function that a table row can hold: field<&MainControls::steelled>
// returns a reference to c.steelled, and assigning to the result fills that member.
template <PictureBox* MainControls::*member> PictureBox*& field(MainControls& c) {
    return c.*member;
}

// The same for the array of small buttons. The value of the id is the index, so the ids must run
// from 0 to 3.
template <PictureButtonId id> PictureBox*& smallbutton(MainControls& c) {
    return c.smallbuttons[static_cast<std::size_t>(id)];
}

// The defaults let a row stop early. A row that wants a tooltip must spell out the text and the
// pixel size before it, even for a picture that uses neither.
struct ClientPart {
    Kind kind;
    // Called without a check for a picture kind, so such a row must not leave it null.
    Slot slot; // pictures only
    const char* name;
    QRect place; // labels take only the corner: the top right for a right-aligned one
    const char* text = "";
    int pixels = 11; // labels
    const char* tooltip = "";
};

// The pictures, shapes and labels on the window itself, in component order: a later one lies
// on top of an earlier one. One part a line, so that it reads as a table.
// clang-format off
const ClientPart clientparts[] = {
    {Kind::label, nullptr, "Label4", {624, 8, 0, 0}, "TEMPO"},
    {Kind::renderbutton, field<&MainControls::renderbutton>, "renderbutton", {624, 320, 113, 25}, "", 11, tooltips::renderbutton},
    {Kind::label, nullptr, "Label1", {8, 8, 0, 0}, "Hammer on"},
    {Kind::smallbutton, smallbutton<PictureButtonId::timbrebutton>, "timbrebutton", {632, 184, 33, 25}, "", 11, tooltips::timbrebutton},
    {Kind::label, nullptr, "label6", {680, 184, 0, 0}, "Steel"},
    {Kind::label, nullptr, "Label5", {680, 200, 0, 0}, "Nylon"},
    {Kind::lamp, field<&MainControls::steelled>, "steelled", {664, 184, 17, 17}},
    {Kind::lamp, field<&MainControls::nylonled>, "nylonled", {664, 200, 17, 17}},
    {Kind::label, nullptr, "Label2", {680, 8, 0, 0}, "SHUFFLE"},
    {Kind::smallbutton, smallbutton<PictureButtonId::Outputbutton>, "Outputbutton", {632, 256, 33, 25}, "", 11, tooltips::outputbutton},
    {Kind::lamp, field<&MainControls::loopled>, "loopled", {664, 256, 17, 17}},
    {Kind::lamp, field<&MainControls::decayled>, "decayled", {664, 272, 17, 17}},
    {Kind::label, nullptr, "Label3", {632, 240, 0, 0}, "Output type"},
    {Kind::rightlabel, nullptr, "Label7", {708, 256, 0, 0}, "Loop", 11, tooltips::loop},
    {Kind::label, nullptr, "Label8", {680, 272, 0, 0}, "Decay", 11, tooltips::decay},
    {Kind::label, nullptr, "Label9", {632, 168, 0, 0}, "String Material"},
    {Kind::label, nullptr, "Label13", {648, 128, 0, 0}, "NONE", 8},
    {Kind::label, nullptr, "Label14", {712, 128, 0, 0}, "MAX", 8},
    {Kind::label, nullptr, "Label15", {632, 96, 0, 0}, "Global Dampening"},
    {Kind::leftbevel, nullptr, "Bevel1", {616, 0, 9, 361}},
    {Kind::smallbutton, smallbutton<PictureButtonId::hammerbutton>, "hammerbutton", {72, 8, 33, 25}, "", 11, tooltips::hammerbutton},
    {Kind::lamp, field<&MainControls::hammerled>, "hammerled", {96, 24, 17, 17}},
    {Kind::bottombevel, nullptr, "Bevel3", {-32, 104, 649, 25}},
    {Kind::smallbutton, smallbutton<PictureButtonId::advbutton>, "advbutton", {472, 24, 33, 25}, "", 11, tooltips::advbutton},
    {Kind::lamp, field<&MainControls::advledall>, "advledall", {504, 24, 17, 17}},
    {Kind::lamp, field<&MainControls::advledmark>, "advledmark", {504, 40, 17, 17}},
    {Kind::label, nullptr, "Label10", {472, 8, 0, 0}, "Auto Advance"},
    {Kind::label, nullptr, "Label11", {520, 24, 0, 0}, "Each Step"},
    {Kind::label, nullptr, "Label12", {520, 40, 0, 0}, "Checked Steps"},
};
// clang-format on

// The step bar's columns, relative to the bar, step 1 first.
constexpr std::array<int, stepcount> steptextleft = {8,   29,  51,  72,  93,  115, 136, 157,
                                                     179, 200, 221, 243, 264, 285, 307, 328};
// These cannot be worked out from the numbers' columns: both start at 8 and 29, but by step 16 the
// cursor stands at 320 and the number at 328.
constexpr std::array<int, stepcount> cursorleft = {8,   29,  50,  70,  91,  112, 133, 154,
                                                   174, 195, 216, 237, 258, 278, 299, 320};
// One or two pixels to the right of the step's number, depending on the step.
constexpr std::array<int, stepcount> pitchlabelleft = {10,  31,  53,  74,  95,  116, 138, 159,
                                                       180, 201, 223, 244, 265, 286, 308, 329};
// The steps of the blocks and of the cursors in component order.
constexpr std::array<int, stepcount> blockorder = {2, 15, 13, 12, 11, 10, 9, 8,
                                                   7, 6,  5,  4,  3,  14, 1, 16};
// Each step must appear exactly once, or its pointer stays null and the loop that sets the step
// property fails on it. Cursors are 25 pixels wide but about 21 apart, so neighbours overlap and
// the order shows: step 10 comes before step 9, so cursor 9 lies on top where they meet, from 195
// to 198.
constexpr std::array<int, stepcount> cursororder = {1,  16, 2, 3,  4,  5,  6,  7,
                                                    10, 8,  9, 11, 12, 13, 14, 15};

// Step 1 gives 0 and step 16 gives 15. Step 0 must not be passed: it would turn into a huge index.
std::size_t at(int step) {
    return static_cast<std::size_t>(step - 1);
}

// For example, "step", 3 and "block" give step3block. The callers below pass the c_str() of a
// temporary, which lasts only until the end of their statement.
std::string stepname(const char* prefix, int step, const char* suffix = "") {
    return prefix + std::to_string(step) + suffix;
}

// Makes the widget for one table row and, for a picture, also stores it in c through the row's
// slot.
void buildclientpart(QWidget* client, const ClientPart& part, const Pictures& pictures,
                     MainControls& c) {
    // Kept as a plain QWidget so that the tooltip can be set in one place for every kind; the
    // picture cases cast back to reach setpicture.
    QWidget* made = nullptr;
    switch (part.kind) {
    case Kind::label:
    case Kind::rightlabel:
        made = new CaptionLabel(client, part.name, part.place.topLeft(), part.text,
                                looks::arial(part.pixels, true, true), QColor(looks::white),
                                part.kind == Kind::rightlabel);
        break;
    case Kind::smallbutton:
        // The slot returns a reference, so this one line fills the member of c and made together.
        made = part.slot(c) = new PictureBox(client, part.name, part.place);
        static_cast<PictureBox*>(made)->setpicture(pictures.smallreleased);
        break;
    case Kind::renderbutton:
        made = part.slot(c) = new PictureBox(client, part.name, part.place);
        static_cast<PictureBox*>(made)->setpicture(pictures.renderreleased);
        break;
    case Kind::lamp:
        made = part.slot(c) = new PictureBox(client, part.name, part.place);
        // A lamp starts without a picture; drawview gives it the lit, the dark or the empty one.
        break;
    case Kind::leftbevel:
        made = new BevelLine(client, part.name, part.place, BevelLine::Edge::left, false);
        break;
    case Kind::bottombevel:
        made = new BevelLine(client, part.name, part.place, BevelLine::Edge::bottom, true);
        break;
    }
    if (*part.tooltip != '\0') made->setToolTip(part.tooltip);
}

// The positions' rectangles are relative to the panel, not to the window. The fretboard picture is
// 633 pixels wide and the panel 617, so the panel cuts off the last 16.
void buildfretpanel(QWidget* client, const Pictures& pictures, MainControls& c) {
    auto* panel =
        new Panel(client, "fretpanel", {0, 128, 617, 241}, QColor(looks::maroon), Bevel::none);
    (new PictureBox(panel, "fretboard", {0, 0, 633, 241}))->setpicture(pictures.fretboard);
    // In code order, so that where two overlap the higher code lies on top.
    for (std::uint16_t code = firstfret; code <= lastfret; ++code) {
        // The result is used unchecked: every code from firstfret to lastfret must have an entry
        // in the note table.
        const FretPosition* position = fretposition(code);
        const Rect& r = position->rect;
        const std::string name(position->name);
        auto* fret = new ShapeBox(panel, name.c_str(), {r.left, r.top, r.width, r.height}, false,
                                  std::nullopt);
        fret->setToolTip(looks::qtext(position->notename));
        // The drawing and the bindings find a position by this same index, so all three must
        // change together.
        c.frets[static_cast<std::size_t>(code - firstfret)] = fret;
    }
}

// Both fields share their height, size and look and differ only in name, left edge and tooltip.
// The colours go into the field's own palette and leave other widgets alone.
FieldEdit* buildfield(QWidget* client, const char* name, int left, const char* tooltip) {
    auto* field = new FieldEdit(client, name, {left, 24, 41, 27});
    field->setToolTip(tooltip);
    field->setFont(looks::arial(16, true));
    looks::setcolour(field, QPalette::Base, looks::mauve);
    looks::setcolour(field, QPalette::Text, looks::black);
    return field;
}

// Places here are relative to the bar, which stands at 112, 8: the number of step 1, at 8, 16 in
// the bar, appears at 120, 24 in the window.
void buildstepbar(QWidget* client, const Pictures& pictures, MainControls& c) {
    auto* bar =
        new Panel(client, "Panel2", {112, 8, 353, 97}, QColor(looks::lightgreen), Bevel::lowered);
    (new PictureBox(bar, "Image1", {8, 40, 337, 25}))->setpicture(pictures.stepstrip);
    const QColor black(looks::black);
    for (int k = 1; k <= stepcount; ++k)
        c.steptexts[at(k)] = new CaptionLabel(
            bar, stepname(k == 1 ? "Step" : "step", k, "text").c_str(), {steptextleft[at(k)], 16},
            QString::number(k), looks::arial(13, true, true), black);
    for (CaptionLabel* number : c.steptexts)
        number->setbackground(QColor(looks::lightgreen));
    for (int k : blockorder) {
        c.stepblocks[at(k)] = new ShapeBox(bar, stepname("step", k, "block").c_str(),
                                           {stepblockleft[at(k)], stepblocktop, 17, 17}, true,
                                           QColor(looks::lightgreen));
        // The same green that the drawing uses for an unmarked fill, and that of the bar itself.
        c.stepblocks[at(k)]->setfill(QColor(looks::lightgreen));
    }
    for (int k : cursororder)
        c.cursors[at(k)] =
            new PictureBox(bar, stepname("curs", k).c_str(), {cursorleft[at(k)], 8, 25, 9});
    // Odd steps sit at 72 and even ones at 64, so labels only some 21 pixels apart do not share a
    // line with their neighbours.
    for (int k = 1; k <= stepcount; ++k)
        c.pitchlabels[at(k)] = new CaptionLabel(bar, stepname("pitchlabel", k).c_str(),
                                                {pitchlabelleft[at(k)], k % 2 == 1 ? 72 : 64}, {},
                                                looks::arial(11), black);
    // Runs last because it needs all four parts of every step. The strip gets no property, so
    // reading one from it as a number yields 0. The casts give the list a single element type.
    for (int k = 1; k <= stepcount; ++k)
        for (QWidget* part :
             {static_cast<QWidget*>(c.steptexts[at(k)]), static_cast<QWidget*>(c.stepblocks[at(k)]),
              static_cast<QWidget*>(c.cursors[at(k)]), static_cast<QWidget*>(c.pitchlabels[at(k)])})
            part->setProperty(stepproperty, k);
}

QSlider* buildtrackbar(QWidget* parent, const char* name, const QRect& place, const char* tooltip) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setGeometry(place);
    // The slider holds any value it is given within 0 to mostdamp, including one set by the
    // drawing.
    bar->setRange(0, mostdamp);
    bar->setPageStep(2);
    bar->setTickPosition(QSlider::NoTicks);
    bar->setToolTip(tooltip);
    return bar;
}

// Its place, and whether it shows, come from the view model when the window draws it. The
// bar fills the face inside the border but for a strip at each end; the face clips it.
void builddampenpopup(QWidget* client, MainControls& c) {
    c.dampenpopup =
        new Panel(client, "dampenpopup", {0, 0, 97, 17}, QColor(looks::maroon), Bevel::flatline);
    c.popupface = new MouseControl(c.dampenpopup, "dampenpopupface");
    // One pixel in from the panel on every side, which leaves the border uncovered: 97 - 2 is 95
    // and 17 - 2 is 15.
    c.popupface->setGeometry(1, 1, 95, 15);
    // The bar leaves 8 pixels of the face free on the left and 95 - 8 - 81 = 6 on the right. It is
    // two pixels taller than the face, so its bottom edge is cut off.
    c.localdampbar = buildtrackbar(c.popupface, "localdampbar", {8, 0, 81, 17}, "Local dampening");
}

} // namespace

// Call once for a client. The pointers in the result stay usable only as long as the client and
// its children live.
MainControls buildcontrols(QWidget* client, const Pictures& pictures) {
    MainControls c;
    for (const ClientPart& part : clientparts)
        buildclientpart(client, part, pictures, c);

    // Panels, fields and bars lie above the pictures and labels of the window.
    buildfretpanel(client, pictures, c);
    c.speed = buildfield(client, "Speed", 624, tooltips::speed);
    buildstepbar(client, pictures, c);
    c.shuffle = buildfield(client, "Shuffle", 680, tooltips::shuffle);
    c.globaldampbar =
        buildtrackbar(client, "globaldampbar", {648, 112, 81, 17}, "Adjust global muting");
    // Built last, so that the pop-up covers whatever it is placed over.
    builddampenpopup(client, c);

    // Each call puts its second widget right after its first, so the calls must follow the chain
    // from front to back, and only once all four widgets exist.
    QWidget::setTabOrder(c.speed, c.shuffle);
    QWidget::setTabOrder(c.shuffle, c.globaldampbar);
    QWidget::setTabOrder(c.globaldampbar, c.localdampbar);
    return c;
}

} // namespace plectora
