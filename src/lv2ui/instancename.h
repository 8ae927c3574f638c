#pragma once
// The name a host gives a plugin instance, for the editor's window title, so that two
// instances' windows are told apart: the ui:windowTitle option where the host passes one,
// else the external UI host's plugin_human_id. Read within bounds, never trusted.
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>
#include <string>

namespace plectora::editorlink {

struct ExternalUiHost;

// Empty when the host names nothing; control characters are left out.
std::string instancename(const LV2_Feature* const* features, const LV2_URID_Map& map,
                         const ExternalUiHost* externalhost);

} // namespace plectora::editorlink
