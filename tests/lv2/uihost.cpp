// A host of the tests' own for the plugin with its editor: it loads the UI library as Ardour
// does (an external UI: the widget's show and run), as the console jalv does (ui:showInterface
// and ui:idleInterface) or as jalv.gtk3 does (an X11 UI inside a window of the host's, given as
// ui:parent, with ui:resize and ui:idleInterface; shown again, it is instantiated anew), rolls the
// transport at 120 bpm in real time from bar 1 with the pattern file set, and passes atoms
// between the plugin and the UI. Commands come one a line from a FIFO: "show", "hide", "stop"
// (the transport), "resize WIDTH HEIGHT" (the embedded UI asked for a size), "flicker N" (N
// turns of show, idle, 5 ms, hide, idle), "children", "quit". It writes what it did to the log
// (one line each: "edit FRAME FILE" for every pattern the UI sent, with its bytes in FILE,
// "news FRAME FILE" likewise for every pattern the plugin announced to the UI, "auditionon FRAME"
// and "auditionoff FRAME" for Play bar and its end, "closed FRAME", "shown FRAME", "stopped FRAME",
// "asked RESULT" for the embedded UI's answer to a size, "children ALL ZOMBIES" for its child
// processes, and once more after the UI's clean-up) and the plugin's output as 32-bit floats,
// and reports the worst time of a UI idle call and of a show.
// Usage: plectora-lv2-uihost external|show|embedded PATTERN COMMANDS LOG RECORDING
#include "lv2/lv2host.h"
#include "lv2ui/externalui.h"
#include "support/childprocesses.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>
#include <lv2/ui/ui.h>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using namespace plectora::testsupport;
using plectora::editorlink::ExternalUiHost;
using plectora::editorlink::ExternalUiWidget;
namespace protocol = plectora::protocol;
using Clock = std::chrono::steady_clock;

constexpr double rate = 44100.0;
constexpr std::uint32_t block = 256;

struct Host {
    Lv2Host plugin{rate, WorkerMode::deferred};
    std::vector<std::vector<std::uint8_t>> written; // the UI's atoms for the next block
    std::int64_t frame = 0;
    bool closed = false;
};

// The host's own window for an embedded UI, which asks it for the editor's size.
struct HostWindow {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_window_t window = 0;
    std::ofstream* log = nullptr;

    explicit HostWindow(std::ofstream& to) : log(&to) {
        if (xcb_connection_has_error(connection)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const std::string title = "plectora-lv2-uihost";
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(title.size()),
                            title.data());
        xcb_map_window(connection, window);
        xcb_flush(connection);
    }
    ~HostWindow() { xcb_disconnect(connection); }
};

int hostresize(LV2UI_Feature_Handle handle, int width, int height) {
    auto& host = *static_cast<HostWindow*>(handle);
    if (width < 1 || height < 1) return 1;
    const std::uint32_t size[] = {static_cast<std::uint32_t>(width),
                                  static_cast<std::uint32_t>(height)};
    xcb_configure_window(host.connection, host.window,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(host.connection);
    *host.log << "resized " << width << " " << height << std::endl;
    return 0;
}

void uiwrite(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
             std::uint32_t protocol, const void* buffer) {
    auto& host = *static_cast<Host*>(const_cast<void*>(controller));
    if (port != 0 || protocol != host.plugin.urids().map(LV2_ATOM__eventTransfer) ||
        size < sizeof(LV2_Atom))
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    host.written.emplace_back(bytes, bytes + size);
}

void uiclosed(LV2UI_Controller controller) {
    static_cast<Host*>(const_cast<void*>(controller))->closed = true;
}

// The pattern bytes of a patch:Set, if it is one.
const LV2_Atom* patchvalue(UridMap& urids, const LV2_Atom& atom, const char* propertyuri) {
    if (atom.type != urids.map(LV2_ATOM__Object)) return nullptr;
    const auto& object = reinterpret_cast<const LV2_Atom_Object&>(atom);
    if (object.body.otype != urids.map(LV2_PATCH__Set)) return nullptr;
    const LV2_Atom* property = nullptr;
    const LV2_Atom* value = nullptr;
    lv2_atom_object_get(&object, urids.map(LV2_PATCH__property), &property,
                        urids.map(LV2_PATCH__value), &value, 0);
    if (!property || !value ||
        reinterpret_cast<const LV2_Atom_URID*>(property)->body != urids.map(propertyuri))
        return nullptr;
    return value;
}

const LV2_Atom* patternvalue(UridMap& urids, const LV2_Atom& atom) {
    return patchvalue(urids, atom, protocol::patternbytesuri);
}

// This process's children: "ALL ZOMBIES".
std::string children() {
    const ChildProcesses found = childprocesses();
    return std::to_string(found.all) + " " + std::to_string(found.zombies);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s external|show|embedded PATTERN COMMANDS LOG RECORDING\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const bool external = mode == "external";
    const bool embedded = mode == "embedded";
    const std::string folder = std::string(argv[5]) + ".edits";
    std::ofstream log(argv[4]);
    const int commands = open(argv[3], O_RDONLY | O_NONBLOCK);
    if (commands < 0) return 2;

    Host host;
    UridMap& urids = host.plugin.urids();
    void* library = dlopen(PLECTORA_LV2_BUNDLE "/plectora_ui.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) return 2;
    const auto descriptors =
        reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    const LV2UI_Descriptor* ui = nullptr;
    const std::string wanted = external   ? protocol::editoruri
                               : embedded ? protocol::editorembeddeduri
                                          : protocol::editorwindowuri;
    for (std::uint32_t i = 0; const LV2UI_Descriptor* d = descriptors(i); ++i)
        if (wanted == d->URI) ui = d;
    if (!ui) return 2;
    const ExternalUiHost kxhost{uiclosed, "Plectora test"};
    const LV2_Feature map{LV2_URID__map, &urids.mapfeature};
    const LV2_Feature kx{plectora::editorlink::externaluihost,
                         const_cast<ExternalUiHost*>(&kxhost)};
    std::optional<HostWindow> window;
    if (embedded) window.emplace(log);
    LV2UI_Resize resizing{window ? &*window : nullptr, hostresize};
    const LV2_Feature parent{LV2_UI__parent,
                             reinterpret_cast<void*>(std::uintptr_t{window ? window->window : 0})};
    const LV2_Feature resize{LV2_UI__resize, &resizing};
    const LV2_Feature* features[] = {&map,
                                     external   ? &kx
                                     : embedded ? &parent
                                                : nullptr,
                                     embedded ? &resize : nullptr, nullptr};
    LV2UI_Widget widget = nullptr;
    const auto instantiate = [&] {
        return ui->instantiate(ui, protocol::pluginuri, PLECTORA_LV2_BUNDLE "/", uiwrite, &host,
                               &widget, features);
    };
    // The embedded UI starts its editor at once: it is instantiated when it is shown.
    LV2UI_Handle handle = embedded ? nullptr : instantiate();
    if (!embedded && !handle) {
        std::fprintf(stderr, "uihost: the UI did not instantiate\n");
        return 1;
    }
    auto* kxwidget = static_cast<ExternalUiWidget*>(widget);
    const auto* show =
        external || embedded
            ? nullptr
            : static_cast<const LV2UI_Show_Interface*>(ui->extension_data(LV2_UI__showInterface));
    const auto* idle =
        external
            ? nullptr
            : static_cast<const LV2UI_Idle_Interface*>(ui->extension_data(LV2_UI__idleInterface));
    if (external ? !kxwidget : (!embedded && !show) || !idle) return 2;
    Clock::duration worstidle{};
    Clock::duration worstshow{};
    std::int64_t idlecalls = 0;
    const auto timedshow = [&] {
        const Clock::time_point before = Clock::now();
        if (external) {
            kxwidget->show(kxwidget);
        } else if (embedded) {
            if (handle) ui->cleanup(handle);
            handle = instantiate();
            if (!handle) std::fprintf(stderr, "uihost: the UI did not instantiate\n");
        } else {
            show->show(handle);
        }
        worstshow = std::max(worstshow, Clock::now() - before);
    };
    // The embedded UI has no hiding: the host's window goes with it.
    const auto hideui = [&] {
        if (!embedded) external ? kxwidget->hide(kxwidget) : (void)show->hide(handle);
    };
    // True when the UI says it has closed.
    const auto timedidle = [&] {
        const Clock::time_point before = Clock::now();
        const bool ended =
            external ? (kxwidget->run(kxwidget), host.closed) : handle && idle->idle(handle) != 0;
        worstidle = std::max(worstidle, Clock::now() - before);
        ++idlecalls;
        return ended;
    };
    const auto showui = [&] {
        host.closed = false;
        timedshow();
        log << "shown " << host.frame << std::endl;
    };
    const auto flicker = [&](int turns) {
        for (int i = 0; i < turns; ++i) {
            timedshow();
            timedidle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            hideui();
            timedidle();
        }
    };

    // The pattern is loaded before the editor is opened, as in a session.
    host.plugin.setpattern(argv[2]);
    host.plugin.position({1.0f, 120.0f, 0, 0.0f, 4.0f});
    for (int i = 0; i < 4; ++i)
        host.plugin.run(block);
    host.frame = 4 * block;

    int edits = 0;
    int news = 0;
    host.plugin.onnotify = [&](const LV2_Atom& atom) {
        if (const LV2_Atom* value = patternvalue(urids, atom); value && value->size > 0) {
            const std::string file = folder + "news" + std::to_string(++news) + ".pat";
            std::ofstream(file, std::ios::binary)
                .write(static_cast<const char*>(LV2_ATOM_BODY_CONST(value)), value->size);
            log << "news " << host.frame << " " << file << std::endl;
        }
        const auto size = static_cast<std::uint32_t>(sizeof atom + atom.size);
        if (handle) ui->port_event(handle, 1, size, urids.map(LV2_ATOM__eventTransfer), &atom);
    };
    showui();

    std::string pending;
    bool told = false; // the closing is logged once
    const Clock::time_point start = Clock::now();
    for (bool running = true; running;) {
        char text[256];
        const ssize_t got = read(commands, text, sizeof text);
        if (got > 0) pending.append(text, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (command == "show") showui();
            if (command == "hide") hideui();
            if (command.starts_with("flicker ")) flicker(std::atoi(command.c_str() + 8));
            if (command == "children") log << "children " << children() << std::endl;
            if (command == "quit") running = false;
            if (int width = 0, height = 0;
                handle && std::sscanf(command.c_str(), "resize %d %d", &width, &height) == 2) {
                const auto* resizing =
                    static_cast<const LV2UI_Resize*>(ui->extension_data(LV2_UI__resize));
                if (resizing)
                    log << "asked " << resizing->ui_resize(handle, width, height) << std::endl;
            }
            if (command == "stop") {
                host.plugin.position({0.0f, {}, {}, {}, {}});
                log << "stopped " << host.frame << std::endl;
            }
        }
        for (const std::vector<std::uint8_t>& bytes : host.written) {
            const auto& atom = *reinterpret_cast<const LV2_Atom*>(bytes.data());
            if (const LV2_Atom* value = patchvalue(urids, atom, protocol::auditionuri);
                value && value->type == urids.map(LV2_ATOM__Int) && value->size == 4) {
                const auto on = reinterpret_cast<const LV2_Atom_Int*>(value)->body;
                log << (on ? "auditionon " : "auditionoff ") << host.frame << std::endl;
            }
            if (const LV2_Atom* value = patternvalue(urids, atom)) {
                const std::string file = folder + std::to_string(++edits) + ".pat";
                std::ofstream(file, std::ios::binary)
                    .write(static_cast<const char*>(LV2_ATOM_BODY_CONST(value)), value->size);
                log << "edit " << host.frame << " " << file << std::endl;
            }
            host.plugin.atom(atom);
        }
        host.written.clear();
        host.plugin.run(block);
        host.frame += block;

        const bool ended = timedidle();
        if (ended && !told) log << "closed " << host.frame << std::endl;
        told = ended;

        std::this_thread::sleep_until(start +
                                      std::chrono::microseconds(host.frame * 1000000 / 44100));
    }
    const Clock::time_point before = Clock::now();
    if (handle) ui->cleanup(handle);
    const Clock::duration cleanup = Clock::now() - before;
    log << "children " << children() << std::endl;
    const std::vector<float>& out = host.plugin.output();
    std::ofstream(argv[5], std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()),
               static_cast<std::streamsize>(out.size() * sizeof(float)));
    const auto micros = [](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    };
    std::printf("uihost: %lld idle calls, the worst %.1f us; the worst show %.1f us; the "
                "clean-up %.1f us\n",
                static_cast<long long>(idlecalls), micros(worstidle), micros(worstshow),
                micros(cleanup));
    return 0;
}
