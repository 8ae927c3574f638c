#pragma once
// `plectora --plugin-editor FD`: the main window as the editor of the LV2 instrument, started
// by its UI library with a socket on descriptor FD.
#include "pattern/patternfile.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plectora {

class TMain;

// What the UI library sends before "opened".
struct EditorOpening {
    std::string path;
    std::string name; // the host's name for the instance, or empty
    std::optional<PatternBytes> bytes;
    std::optional<std::uint32_t> embed; // the host's frame to go inside
};

// The window linked to the plugin over the socket fd (which it does not close): it opens with
// the opening, sends every edit within a tick, takes the host's news as they come, and asks
// the application to quit when the link ends.
class PluginEditor {
public:
    PluginEditor(int fd, EditorOpening opening);
    ~PluginEditor();
    PluginEditor(const PluginEditor&) = delete;
    PluginEditor& operator=(const PluginEditor&) = delete;

    TMain& window();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// args are the parameters after the program name, the first being --plugin-editor. Returns
// the exit code.
int runplugineditor(const std::vector<std::string>& args, char** argv);

} // namespace plectora
