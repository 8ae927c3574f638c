// The UI library's entry points: two descriptors of one editor. The first is an external UI
// (the host calls its widget's run, show and hide); the second is shown and idled through
// ui:showInterface and ui:idleInterface.
#include "lv2protocol/protocol.h"
#include "lv2ui/editorui.h"

#include <cstdio>
#include <exception>
#include <string_view>

namespace {

using plectora::editorlink::EditorUi;
using plectora::editorlink::ExternalUiWidget;

// The widget comes first, so that the host's widget pointer is the instance.
struct Instance {
    ExternalUiWidget widget;
    EditorUi* ui;
};

Instance& instance(LV2UI_Handle handle) {
    return *static_cast<Instance*>(handle);
}

EditorUi& fromwidget(ExternalUiWidget* widget) {
    return *reinterpret_cast<Instance*>(widget)->ui;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor* descriptor, const char*, const char* bundlepath,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
    try {
        auto* made = new Instance{{[](ExternalUiWidget* w) { fromwidget(w).idle(); },
                                   [](ExternalUiWidget* w) { fromwidget(w).show(); },
                                   [](ExternalUiWidget* w) { fromwidget(w).hide(); }},
                                  nullptr};
        try {
            made->ui = new EditorUi(bundlepath, write, controller, features);
        } catch (...) {
            delete made;
            throw;
        }
        const bool external = std::string_view(descriptor->URI) == plectora::protocol::editoruri;
        if (widget) *widget = external ? static_cast<LV2UI_Widget>(&made->widget) : nullptr;
        return made;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plectora: no editor: %s\n", e.what());
        return nullptr;
    }
}

void cleanup(LV2UI_Handle handle) {
    delete instance(handle).ui;
    delete &instance(handle);
}

void portevent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t format,
               const void* buffer) {
    instance(handle).ui->portevent(port, size, format, buffer);
}

int show(LV2UI_Handle handle) {
    instance(handle).ui->show();
    return 0;
}

int hide(LV2UI_Handle handle) {
    instance(handle).ui->hide();
    return 0;
}

int idle(LV2UI_Handle handle) {
    return instance(handle).ui->idle();
}

const void* extensiondata(const char* uri) {
    static const LV2UI_Show_Interface showing{show, hide};
    static const LV2UI_Idle_Interface idling{idle};
    if (std::string_view(uri) == LV2_UI__showInterface) return &showing;
    if (std::string_view(uri) == LV2_UI__idleInterface) return &idling;
    return nullptr;
}

const LV2UI_Descriptor external{plectora::protocol::editoruri, instantiate, cleanup, portevent,
                                nullptr};
const LV2UI_Descriptor shown{plectora::protocol::editorwindowuri, instantiate, cleanup, portevent,
                             extensiondata};

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
    if (index == 0) return &external;
    if (index == 1) return &shown;
    return nullptr;
}
