#pragma once
// `plectora --plugin-editor FD`: the main window as the editor of the LV2 instrument, started
// by its UI library with a socket on descriptor FD.
#include <string>
#include <vector>

namespace plectora {

// args are the parameters after the program name, the first being --plugin-editor. Returns
// the exit code.
int runplugineditor(const std::vector<std::string>& args, char** argv);

} // namespace plectora
