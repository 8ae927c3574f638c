#pragma once
// The work of plectora-render: a pattern file in, a sample or audio file out.
#include "tools/options.h"
#include <functional>
#include <string>

namespace plectora {

// Loads the pattern file and the excitation, applies the overrides, renders and writes the
// output. Inputs are all read before the output is created, so a failure to read leaves
// nothing written. Failures throw with the path in the message; warn receives the
// messages that the program would show in a box while loading.
void renderfile(const RenderOptions& options, const std::function<void(const std::string&)>& warn);

} // namespace plectora
