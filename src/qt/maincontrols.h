#pragma once
// The controls of the main window's client area, as the drawing and the bindings reach them.
#include "pattern/notetable.h"
#include "pattern/steprec.h"
#include "qt/controls.h"
#include "qt/pictures.h"
#include <QSlider>
#include <array>

namespace plectora {

struct MainControls {
    std::array<PictureBox*, 4> smallbuttons{}; // indexed by PictureButtonId
    PictureBox* renderbutton = nullptr;
    PictureBox* hammerled = nullptr;
    PictureBox* advledall = nullptr;
    PictureBox* advledmark = nullptr;
    PictureBox* steelled = nullptr;
    PictureBox* nylonled = nullptr;
    PictureBox* loopled = nullptr;
    PictureBox* decayled = nullptr;
    std::array<CaptionLabel*, stepcount> steptexts{}; // step k at k - 1, likewise below
    std::array<ShapeBox*, stepcount> stepblocks{};
    std::array<PictureBox*, stepcount> cursors{};
    std::array<CaptionLabel*, stepcount> pitchlabels{};
    std::array<ShapeBox*, fretpositioncount> frets{}; // code c at c - firstfret
    FieldEdit* speed = nullptr;
    FieldEdit* shuffle = nullptr;
    QSlider* globaldampbar = nullptr;
    QWidget* dampenpopup = nullptr;
    MouseControl* popupface = nullptr; // the pop-up inside its border
    QSlider* localdampbar = nullptr;
};

// The step a child of the step bar belongs to, as a property of it; 0 for the strip.
inline constexpr const char* stepproperty = "step";

// Builds every control of the client area at its place, in the order that stacks them.
MainControls buildcontrols(QWidget* client, const Pictures& pictures);

} // namespace plectora
