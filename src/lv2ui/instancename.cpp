/*
 * Finds a name for the plugin instance in what the host offers: first the window title among its
 * LV2 options, then the external UI host's plugin_human_id. Either text loses its control
 * characters, and the result is empty when neither leaves a name.
 */
#include "lv2ui/instancename.h"

#include "lv2ui/externalui.h"
#include <cstring>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2_util.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

namespace plectora::editorlink {

namespace {

// A name longer than this is cut; an options list longer than this is not read further.
constexpr std::size_t longestname = 256;
constexpr int mostoptions = 256;

std::string cleaned(const char* text, std::size_t size) {
    std::string name;
    // Without the cast, where char is signed, a UTF-8 byte such as 0xC3 would compare as -61 and
    // be dropped as a control character.
    for (std::size_t i = 0; i < size && text[i] != '\0' && name.size() < longestname; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x20 && text[i] != 0x7f) name += text[i];
    return name;
}

std::string windowtitle(const LV2_Feature* const* features, const LV2_URID_Map& map) {
    const auto* options =
        static_cast<const LV2_Options_Option*>(lv2_features_data(features, LV2_OPTIONS__options));
    if (!options) return {};
    const LV2_URID title = map.map(map.handle, LV2_UI__windowTitle);
    const LV2_URID string = map.map(map.handle, LV2_ATOM__String);
    // The list ends at an option whose key is 0 and whose value is null.
    for (int i = 0; i < mostoptions && (options[i].key != 0 || options[i].value); ++i) {
        const LV2_Options_Option& option = options[i];
        if (option.context == LV2_OPTIONS_INSTANCE && option.key == title &&
            option.type == string && option.value && option.size > 0)
            return cleaned(static_cast<const char*>(option.value), option.size);
    }
    return {};
}

} // namespace

std::string instancename(const LV2_Feature* const* features, const LV2_URID_Map& map,
                         const ExternalUiHost* externalhost) {
    std::string name = windowtitle(features, map);
    // Also taken when the title held nothing but control characters. This text comes without a
    // size, so longestname bounds the read.
    if (name.empty() && externalhost && externalhost->plugin_human_id)
        name = cleaned(externalhost->plugin_human_id, longestname);
    return name;
}

} // namespace plectora::editorlink
