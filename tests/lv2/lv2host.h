#pragma once
// A headless LV2 host for the plugin's tests: lilv loads the build's bundle and no other (not
// LV2_PATH, not a copy installed on the machine), the host sends time positions, MIDI and
// patch messages, runs blocks and runs the worker.
#include "lv2protocol/ports.h"
#include "lv2protocol/protocol.h"
#include "support/uridmap.h"
#include "support/workerstandin.h"
#include <array>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/log/log.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plectora::testsupport {

struct TimePosition {
    std::optional<float> speed;
    std::optional<float> bpm;
    std::optional<std::int64_t> bar;
    std::optional<float> barbeat;
    std::optional<float> beatsperbar;
};

// A note on the plugin's MIDI output, at its frame counted from the host's first block.
struct MidiOutEvent {
    std::int64_t frame;
    std::uint8_t status;
    std::uint8_t key;
    std::uint8_t velocity;
};

class Lv2Host {
public:
    // Throws std::runtime_error when the plugin in the build's bundle cannot be loaded.
    Lv2Host(double rate, WorkerMode mode);
    ~Lv2Host();
    Lv2Host(const Lv2Host&) = delete;
    Lv2Host& operator=(const Lv2Host&) = delete;

    // Events of the next block, at frames within it, in order.
    void setpattern(const std::string& path, std::uint32_t frame = 0);
    void position(const TimePosition& p, std::uint32_t frame = 0);
    void midi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::uint32_t frame = 0);
    void patchget(std::uint32_t frame = 0);
    // Any atom, as a host passes on what its UI wrote to the control port.
    void atom(const LV2_Atom& atom, std::uint32_t frame = 0);
    // Any other event: the forge, with the event's frame written, for its body.
    LV2_Atom_Forge& event(std::uint32_t frame = 0);
    LV2_URID map(const char* uri) { return urids_.map(uri); }
    // A control port's value from the next block on; each starts at its default.
    void setcontrol(protocol::Port port, float value);
    // The control port's next blocks read sequence instead of the host's own, until null.
    void connectcontrol(const LV2_Atom_Sequence* sequence);

    // Runs one block; appends its frames to the output.
    void run(std::uint32_t frames);
    // Runs blocks of blocksize until frames have been run.
    void runfor(std::int64_t frames, std::uint32_t blocksize);
    const std::vector<float>& output() const { return output_; }
    // The frames run so far.
    std::int64_t frames() const { return ran_; }
    // Every event of the MIDI output so far; after each block the host fails on anything but
    // note-ons and note-offs within the buffer, in the order of their frames.
    const std::vector<MidiOutEvent>& midiout() const { return midiout_; }
    // The bytes the MIDI output's buffer holds after its header, as the plugin is told.
    std::uint32_t midioutsize = 64 * 1024 - sizeof(LV2_Atom);
    // Off: the MIDI output is not connected, from the next block on.
    void connectmidiout(bool connected);
    // The paths of the patch:Set replies on the notify port so far.
    const std::vector<std::string>& notifiedpaths() const { return notified_; }
    // Called with every event on the notify port, as a host hands them to its UI.
    std::function<void(const LV2_Atom&)> onnotify;
    UridMap& urids() { return urids_; }

    // Saves the state into folder, with links to files outside it in links (as jalv does,
    // the folder itself; Ardour keeps one folder of links for all its saves); restores a
    // saved one.
    void savestate(const std::string& folder, const std::string& links = {});
    void restorestate(const std::string& folder);
    // The labels of the presets the host finds for the plugin, by URI.
    std::vector<std::pair<std::string, std::string>> presets() const;
    // Restores a preset as a host's preset menu does.
    void restorepreset(const std::string& uri);
    // Restores through the plugin's state interface with a retrieve function of the test's.
    void restorewith(LV2_State_Retrieve_Function retrieve, void* handle);
    // The messages the plugin wrote to log:log, each with its type's last word.
    const std::vector<std::string>& logged() const { return logged_; }
    // The host's worker (immediate or deferred): its jobs run after each block unless held,
    // its answers go to the plugin before the next.
    WorkerStandIn worker;
    // Called with true before and false after the host's real-time calls into the plugin
    // (its work responses and run()), and around nothing of the host's own.
    void (*audiothread)(bool inside) = nullptr;
    // The block the plugin's next run() writes: NaNs of the host's own until it has.
    const float* outputblock() { return out(); }
    // Off: blocks are run but not kept.
    bool keepoutput = true;
    // The bytes the notify port's buffer holds after its header, as the plugin is told; after
    // each block the host fails on anything but patch:Set events within them, whole.
    std::uint32_t notifysize = 64 * 1024 - sizeof(LV2_Atom);

private:
    static int logprintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...);
    static int logvprintf(LV2_Log_Handle handle, LV2_URID type, const char* format,
                          va_list arguments);
    void beginevent(std::uint32_t frame);
    void readnotify();
    void readmidiout();
    float* out() { return block_.data() + canaries; }
    void checkcanaries(std::uint32_t frames) const;
    static constexpr std::size_t canaries = 1024;

    double rate_;
    UridMap urids_;
    LV2_Feature mapfeature_;
    LV2_Feature unmapfeature_;
    LV2_Feature schedulefeature_;
    LV2_Log_Log log_;
    LV2_Feature logfeature_;
    const LV2_Feature* features_[5];
    std::vector<std::string> logged_;
    LilvWorld* world_;
    const LilvPlugin* plugin_;
    LilvInstance* instance_;
    LV2_Atom_Forge forge_{};
    LV2_Atom_Forge_Frame sequence_{};
    std::vector<std::uint8_t> control_;
    std::vector<std::uint8_t> notify_;
    std::vector<std::uint8_t> midibuffer_;
    bool midiconnected_ = true;
    std::vector<MidiOutEvent> midiout_;
    std::int64_t ran_ = 0;
    // level 0 dB, follow on, change at a step, latch on, key auto
    std::array<float, 5> controls_{0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    // The output block between canaries that a write outside it would overwrite.
    std::vector<float> block_;
    std::vector<float> output_;
    std::vector<std::string> notified_;
};

} // namespace plectora::testsupport
