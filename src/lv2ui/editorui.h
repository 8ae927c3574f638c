#pragma once
// The plugin's UI inside the host: it starts the editor when the host shows it, passes the
// plugin's news (its pattern, its file, the step being played) to the editor and the
// editor's pattern and auditions to the plugin. Every call returns at once.
#include "lv2protocol/patchwriter.h"
#include "lv2protocol/protocol.h"
#include "lv2protocol/uris.h"
#include "lv2ui/editorprocess.h"
#include "lv2ui/externalui.h"
#include <array>
#include <chrono>
#include <cstdint>
#include <lv2/atom/atom.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <optional>
#include <string>

namespace plectora::editorlink {

class EditorUi {
public:
    // Throws std::runtime_error when the host lacks urid:map or the program is missing.
    EditorUi(const char* bundlepath, LV2UI_Write_Function write, LV2UI_Controller controller,
             const LV2_Feature* const* features);

    void portevent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                   const void* buffer);
    // The host shows the UI: the editor is started, or raised when it runs.
    void show();
    // The host hides the UI: the editor ends, keeping what it has sent.
    void hide();
    // The host's regular call: 0 while the editor is open or being opened, 1 once closed.
    int idle();
    // Every editor started from now on puts its window inside this X window.
    void embedinto(std::uint32_t window) { embed_ = window; }

private:
    void startifready();
    void sendnews();
    void forward(const Message& message);
    void writepatch(LV2_URID key, const protocol::Value& value);
    void writeaudition(bool on);
    void writeatom(const LV2_Atom* atom);
    void ended();

    LV2UI_Write_Function write_;
    LV2UI_Controller controller_;
    const ExternalUiHost* externalhost_ = nullptr;
    std::string program_;
    LV2_URID_Map* map_ = nullptr;
    protocol::Uris uris_;
    // The largest message the UI writes: a note preview.
    alignas(LV2_Atom)
        std::array<std::uint8_t, protocol::patchsetsize(protocol::previewsize)> atombuffer_{};
    EditorProcess editor_;

    // The plugin's news, and what of it the editor still has to get.
    std::optional<std::vector<std::uint8_t>> bytes_; // empty: the plugin has no pattern
    std::string path_;
    std::string name_; // the host's name for the instance, or empty
    int step_ = 0;
    bool bytesdue_ = false, pathdue_ = false, stepdue_ = false, opendue_ = false;
    bool raisedue_ = false, namedue_ = false;
    std::optional<std::uint32_t> embed_;
    bool embeddue_ = false;

    bool wanted_ = false;      // shown and not yet closed
    bool running_ = false;     // started, and not yet seen to end
    bool closed_ = false;      // for idle: the editor has ended
    bool auditioning_ = false; // the editor's last audition message asked for one
    std::chrono::steady_clock::time_point shown_{};
};

// The program beside the bundle: bin/plectora of the installed prefix, or the build folder's.
std::optional<std::string> findprogram(const std::string& bundlepath);

} // namespace plectora::editorlink
