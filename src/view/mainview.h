#pragma once
// The main window's view state, held as data that the logic reads back and a toolkit draws.
#include "pattern/notetable.h"
#include "pattern/steprec.h"
#include <array>
#include <cstdint>
#include <string>

namespace plectora {

enum class BlockFill { lightgreen, black, grey };
enum class Lamp { empty, dark, lit };
enum class ButtonPicture { released, pressed };
enum class PictureButtonId { hammerbutton, advbutton, timbrebutton, Outputbutton };

struct PopupState {
    bool visible = false;
    bool enabled = false;
    int left = 512; // window client coordinates
    int top = 72;
};

struct MainView {
    std::array<BlockFill, stepcount> blockfill{};     // step k at k - 1
    std::array<bool, fretpositioncount> fretfilled{}; // code c at c - firstfret
    std::array<std::string, stepcount> pitchlabel;    // "-" at creation
    std::array<bool, stepcount> cursorshown{};
    Lamp hammerled = Lamp::empty;
    Lamp advledall = Lamp::dark;
    Lamp advledmark = Lamp::dark;
    Lamp steelled = Lamp::empty;
    Lamp nylonled = Lamp::empty;
    Lamp loopled = Lamp::empty;
    Lamp decayled = Lamp::empty;
    std::array<ButtonPicture, 4> smallbutton{}; // indexed by PictureButtonId
    ButtonPicture renderbutton = ButtonPicture::released;
    PopupState dampenpopup;
    std::string speedtext = "120";
    std::string shuffletext = "0";
    int globaldampbar = 0;
    int localdampbar = 0;
    bool synctempoenabled = true; // "Synchronize tempo with Tu"
    bool barplaying = false;      // the play button shows "stop"
    int playhead = 0;             // the step being heard, 1 to 16; 0 for none
    bool hearnotes = true;        // "Hear notes as they are entered"
    ButtonPicture playbutton = ButtonPicture::released;

    MainView() { pitchlabel.fill("-"); }

    BlockFill& block(int step) { return blockfill[static_cast<std::size_t>(step - 1)]; }
    std::string& label(int step) { return pitchlabel[static_cast<std::size_t>(step - 1)]; }
    ButtonPicture& button(PictureButtonId id) { return smallbutton[static_cast<std::size_t>(id)]; }
};

} // namespace plectora
