#pragma once
// The external UI extension of the kxstudio namespace, written from its public definition:
// the UI hands the host a widget of three calls; the host hands the UI a way to say that the
// user closed it.
#include <lv2/ui/ui.h>

namespace plectora::editorlink {

inline constexpr const char* externaluiwidget =
    "http://kxstudio.sf.net/ns/lv2ext/external-ui#Widget";
inline constexpr const char* externaluihost = "http://kxstudio.sf.net/ns/lv2ext/external-ui#Host";
// The older name of the same host feature.
inline constexpr const char* externaluihostold = "http://lv2plug.in/ns/extensions/ui#external";

struct ExternalUiWidget {
    void (*run)(ExternalUiWidget* widget); // the host calls it often, in its UI thread
    void (*show)(ExternalUiWidget* widget);
    void (*hide)(ExternalUiWidget* widget);
};

struct ExternalUiHost {
    void (*ui_closed)(LV2UI_Controller controller);
    const char* plugin_human_id;
};

} // namespace plectora::editorlink
