// The UI library's entry points: three descriptors of one editor. The first is an external UI
// (the host calls its widget's run, show and hide); the second is shown and idled through
// ui:showInterface and ui:idleInterface; the third is an X11 UI, its window inside the host's
// (ui:parent), started at once and idled through ui:idleInterface.
#include "lv2protocol/protocol.h"
#include "lv2ui/editorui.h"
#include "lv2ui/x11frame.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <lv2/core/lv2_util.h>
#include <string_view>

namespace {

using plectora::editorlink::EditorUi;
using plectora::editorlink::ExternalUiWidget;
using plectora::editorlink::X11Frame;

using plectora::protocol::editorembeddeduri;
using plectora::protocol::editoruri;
using plectora::protocol::editorwindowuri;

// The widget comes first, so that the host's widget pointer is the instance.
struct Instance {
    ExternalUiWidget widget;
    EditorUi* ui;
    X11Frame* frame; // the embedded UI's window, for the X11 UI only
};

// The X11 UI: its frame inside the host's parent, the editor inside the frame, started now.
void embed(Instance& made, LV2UI_Widget* widget, const LV2_Feature* const* features) {
    // No parent is no window: the frame refuses it.
    const void* parent = lv2_features_data(features, LV2_UI__parent);
    made.frame =
        new X11Frame(reinterpret_cast<std::uintptr_t>(parent),
                     static_cast<const LV2UI_Resize*>(lv2_features_data(features, LV2_UI__resize)));
    made.ui->embedinto(made.frame->window());
    made.ui->show();
    if (widget) *widget = reinterpret_cast<LV2UI_Widget>(std::uintptr_t{made.frame->window()});
}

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
                                  nullptr,
                                  nullptr};
        try {
            made->ui = new EditorUi(bundlepath, write, controller, features);
            const std::string_view uri = descriptor->URI;
            if (widget) *widget = uri == editoruri ? &made->widget : nullptr;
            if (uri == editorembeddeduri) embed(*made, widget, features);
        } catch (...) {
            delete made->ui;
            delete made->frame;
            delete made;
            throw;
        }
        return made;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plectora: no editor: %s\n", e.what());
        return nullptr;
    }
}

// The editor is told to end before its window's frame goes.
void cleanup(LV2UI_Handle handle) {
    delete instance(handle).ui;
    delete instance(handle).frame;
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
    if (X11Frame* frame = instance(handle).frame) frame->idle();
    return instance(handle).ui->idle();
}

// The host asks the embedded UI for a size.
int resize(LV2UI_Feature_Handle handle, int width, int height) {
    return instance(handle).frame->resize(width, height);
}

const LV2UI_Idle_Interface idling{idle};

const void* extensiondata(const char* uri) {
    static const LV2UI_Show_Interface showing{show, hide};
    if (std::string_view(uri) == LV2_UI__showInterface) return &showing;
    if (std::string_view(uri) == LV2_UI__idleInterface) return &idling;
    return nullptr;
}

const void* embeddeddata(const char* uri) {
    static const LV2UI_Resize resizing{nullptr, resize};
    if (std::string_view(uri) == LV2_UI__idleInterface) return &idling;
    if (std::string_view(uri) == LV2_UI__resize) return &resizing;
    return nullptr;
}

const LV2UI_Descriptor external{editoruri, instantiate, cleanup, portevent, nullptr};
const LV2UI_Descriptor shown{editorwindowuri, instantiate, cleanup, portevent, extensiondata};
const LV2UI_Descriptor embedded{editorembeddeduri, instantiate, cleanup, portevent, embeddeddata};

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
    if (index == 0) return &external;
    if (index == 1) return &shown;
    if (index == 2) return &embedded;
    return nullptr;
}
