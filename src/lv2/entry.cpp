// The LV2 entry points, each forwarding to the Plugin.
#include "lv2/plugin.h"

#include <exception>

namespace {

using plectora::lv2::Plugin;
using plectora::lv2::Port;

Plugin& plugin(LV2_Handle instance) {
    // The handle is the pointer that instantiate returned, so the cast restores its own type.
    return *static_cast<Plugin*>(instance);
}

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*,
                       const LV2_Feature* const* features) {
    // The host calls through a C interface, which no exception may cross; a null handle tells it
    // that the instance could not be made.
    try {
        return new Plugin(rate, features);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void connectport(LV2_Handle instance, std::uint32_t port, void* data) {
    plugin(instance).connect(static_cast<Port>(port), data);
}

void run(LV2_Handle instance, std::uint32_t frames) {
    plugin(instance).run(frames);
}

void cleanup(LV2_Handle instance) {
    // Matches the new in instantiate; the handle is dead afterwards.
    delete &plugin(instance);
}

// The host passes back the bytes given to its schedule function; what is sent through respond
// comes to workresponse.
LV2_Worker_Status work(LV2_Handle instance, LV2_Worker_Respond_Function respond,
                       LV2_Worker_Respond_Handle handle, std::uint32_t size, const void* data) {
    return plugin(instance).work(respond, handle, size, data);
}

LV2_Worker_Status workresponse(LV2_Handle instance, std::uint32_t size, const void* data) {
    return plugin(instance).workresponse(size, data);
}

// The unnamed argument holds the host's state flags, which are not passed on.
LV2_State_Status save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle,
                      std::uint32_t, const LV2_Feature* const* features) {
    return plugin(instance).save(store, handle, features);
}

LV2_State_Status restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle handle, std::uint32_t,
                         const LV2_Feature* const* features) {
    return plugin(instance).restore(retrieve, handle, features);
}

const void* extensiondata(const char* uri) {
    // Static, because the host keeps using the returned pointers after the call. The null is
    // end_run, which is optional.
    static const LV2_Worker_Interface worker{work, workresponse, nullptr};
    static const LV2_State_Interface state{save, restore};
    if (std::string_view(uri) == LV2_WORKER__interface) return &worker;
    if (std::string_view(uri) == LV2_STATE__interface) return &state;
    // Null tells the host that the extension is not supported.
    return nullptr;
}

// The order is that of LV2_Descriptor; the two nulls are activate and deactivate, which a plugin
// may leave out.
const LV2_Descriptor descriptor{plectora::protocol::pluginuri,
                                instantiate,
                                connectport,
                                nullptr,
                                run,
                                nullptr,
                                cleanup,
                                extensiondata};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
    // A host counts up from 0 until it gets null, so index 1 ends the list.
    return index == 0 ? &descriptor : nullptr;
}
