#pragma once
// The instrument: plays the rendered bar with the host's transport.
#include "lv2/barschedule.h"
#include "lv2/barstore.h"
#include "lv2/controls.h"
#include "lv2/heldchord.h"
#include "lv2/hostbar.h"
#include "lv2/hostclock.h"
#include "lv2/hostlog.h"
#include "lv2/levelramp.h"
#include "lv2/midiout.h"
#include "lv2/notifysequence.h"
#include "lv2/patternsource.h"
#include "lv2protocol/ports.h"
#include "lv2protocol/protocol.h"
#include "lv2protocol/uris.h"
#include <array>
#include <atomic>
#include <cstdint>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/worker/worker.h>
#include <span>

namespace plectora::lv2 {

using protocol::Port;
using protocol::Uris;

// The sample rates the plugin runs at; instantiate refuses others.
inline constexpr double minrate = 8000.0;
inline constexpr double maxrate = 768000.0;

/// The audio thread's side only copies: run() reads the host's events and controls, moves
/// the bar lines, puts a held chord in force at its step, and copies frames (and the notes
/// for the MIDI output) from the bar in force in the chord in force. Reading the file,
/// rendering (each bar in every key while chords are followed) and freeing go to the worker;
/// which bar plays when is the BarSchedule's. The file is read again a quarter of a bar
/// before each bar line, so that an edit plays from that line.
///
/// Each function below is marked with the threading class it runs in, as LV2 names them:
///   [audio]  run() and work_response(), never at once, and what they call: nothing here
///            waits, allocates or frees. A host may run the worker inside schedule_work(),
///            so an [audio] function may find a render answered before schedule() returns.
///   [worker] work(): beside the audio thread, and beside itself in a host that does not
///            keep to one worker thread; it shares only the source, the store and the
///            newest render's number, each safe to share.
///   [alone]  instantiate, restore and cleanup: nothing else of the instance runs meanwhile.
///   [any]    save(): beside anything but [alone]; it reads only the source.
class Plugin final : private BarActions {
public:
    // [alone] Throws std::runtime_error when the host lacks urid:map or work:schedule, or the
    // rate is outside minrate to maxrate.
    Plugin(double rate, const LV2_Feature* const* features);
    // [alone] Frees every bar the store holds, also those in work the host dropped.
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    void connect(Port port, void* data); // [audio]
    void run(std::uint32_t frames);      // [audio]

    // [worker]
    LV2_Worker_Status work(LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle,
                           std::uint32_t size, const void* data);
    LV2_Worker_Status workresponse(std::uint32_t size, const void* data); // [audio]

    // [any]
    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle,
                          const LV2_Feature* const* features);
    // [alone] Renders the restored pattern and puts it in force at once.
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                             const LV2_Feature* const* features);

private:
    enum class Job : std::uint32_t {
        setpath,
        refresh,
        render,
        release,
        setbytes,
        preview,
        tell,
        chords
    };
    // What run() ignored, told once each by the worker.
    enum Ignored : std::uint32_t { malformed = 1, outofrange = 2, badpath = 4 };
    struct WorkHeader {
        Job job;
        BarRequest request;
        std::uint64_t render; // the newest render's number when the job was asked for
        HostBar* bar;
        std::uint32_t payload; // the bytes after the header: a path, a pattern or a preview
        std::uint32_t ignored;
        // A render is to bring its bar in every key too, and a bar's chords (for bar, rendered
        // from the bytes carried, under request) leave out its own key.
        bool withchords;
        std::optional<Key> ownkey;
    };
    // The bytes a job carries after its header.
    enum class Payload { none, path, bytes, preview, chordbytes };
    // A job as the worker got it.
    struct Work {
        const WorkHeader& header;
        std::span<const std::uint8_t> payload;
        LV2_Worker_Respond_Function respond;
        LV2_Worker_Respond_Handle handle;
    };
    // What a job's own work leaves: its status, or the newest request to render.
    struct Worked {
        LV2_Worker_Status status = LV2_WORKER_SUCCESS;
        bool render = false;
    };
    // One row for each job, in the order of Job (work.cpp).
    struct JobRule {
        Job job;
        Payload payload;
        // A new render: a job asked for before it renders nothing, as it renders all that
        // one would and more. The others render, if at all, under the newest one's number.
        bool renders;
        Worked (Plugin::*work)(const Work& work);
    };
    // [any] Null for a number that is no job.
    static const JobRule* rule(Job job);
    static constexpr std::size_t maxpath = protocol::maxpath;

    // [audio] The host's events.
    void handle(const LV2_Atom_Event& event, std::int64_t frame);
    void handleposition(const LV2_Atom_Object& object, std::int64_t frame);
    void handlepatch(const LV2_Atom_Object& object, std::int64_t frame);
    void handlemidi(const std::uint8_t* message, std::uint32_t size, std::int64_t frame);
    void audition(bool start, bool end, std::int64_t frame);
    void followclock(std::int64_t frame, BarMove move, bool rolledbefore);
    void ignore(Ignored what);
    // [audio] The controls as the block begins.
    void takecontrols(const Controls& controls);
    // [audio] The chord (chords.cpp): the one the notes and controls ask for (nothing: the
    // riff's own key), its change looked for from frame on, tried where it may fall.
    std::optional<Key> wantedchord() const;
    void keepchord();
    void schedulechange(std::int64_t frame);
    void trychange(std::int64_t frame);
    std::int64_t nextchange(std::int64_t frame) const;
    void askchords(HostBar* bar);
    // The bar in force in the chord in force.
    const HostBar* sounding() const;
    // [audio] The frames.
    void play(std::uint32_t from, std::uint32_t to);
    void copybar(std::int64_t first, float* out, std::uint32_t count) const;
    void barline(std::int64_t frame);
    // While stopped: the note preview once, then silence.
    void playpreview(std::uint32_t from, std::uint32_t to);
    // [audio] Jobs for the worker; false when the host refused.
    void requestrender(Job job);
    bool schedule(Job job, HostBar* bar = nullptr, std::uint32_t ignored = 0);
    std::span<const std::uint8_t> payload(Payload kind) const;
    // [audio] What the bar schedule asks for.
    void askrender() override;
    void swapped(const HostBar& bar, std::int64_t frame) override;
    bool release(HostBar* first) override;
    // [audio] The editor's side (editorlink.cpp): its pattern bytes and note previews in, the
    // path, the bytes and the step out.
    void setbytes(const LV2_Atom* value);
    void setpreview(const LV2_Atom* value);
    void replypath();
    void replybytes();
    // What is due on the notify port, each message whole; what does not fit stays due.
    void notifyeditor();
    // [worker] Each job's own work (work.cpp), then the render it may ask for.
    Worked readpath(const Work& work);
    Worked reread(const Work& work);
    Worked render(const Work& work);
    Worked freebars(const Work& work);
    Worked takebytes(const Work& work);
    Worked preview(const Work& work);
    Worked tell(const Work& work);
    Worked chords(const Work& work);
    LV2_Worker_Status rendernewest(const Work& work);
    // bytes rendered under request in every key but own, each bar kept by the store.
    void renderchords(HostBar& into, const PatternBytes& bytes, const BarRequest& request,
                      const std::optional<Key>& own);
    // The note a preview asks for (editorlink.cpp).
    LV2_Worker_Status renderpreview(const Work& work);
    // The bar to the audio thread; freed when the host refuses it.
    LV2_Worker_Status answer(const Work& work, HostBar&& bar);

    // Set at instantiation, read by every thread.
    const double rate_;
    const LV2_URID_Map* map_ = nullptr;
    HostLog log_;
    const LV2_Worker_Schedule* schedule_ = nullptr;
    Uris uris_;
    NotifySequence notifyout_;

    // [audio]
    const LV2_Atom_Sequence* control_ = nullptr;
    LV2_Atom_Sequence* notify_ = nullptr;
    float* out_ = nullptr;
    LV2_Atom_Sequence* midiout_ = nullptr;
    MidiOut notesout_; // the notes of the bar that sounds, on midiout_
    ControlPorts controlports_;
    Controls controls_;
    LevelRamp level_;
    HeldChord held_;
    std::optional<Key> chord_;           // the chord in force: the riff plays moved into it
    bool changedue_ = false;             // the chord asked for is not the one in force
    std::int64_t changeat_ = 0;          // where the change is tried next, while rolling
    const HostBar* chordsfor_ = nullptr; // the bar a chords job is asked for
    bool chordscheck_ = true; // a bar came or changed: keepchord() is to look at the bars

    HostClock clock_;
    std::int64_t frame_ = 0;
    BarSchedule bars_{*this};
    // The audio thread's copy, for replies, with room for the NUL they end with.
    std::array<char, maxpath + 1> path_{};
    std::uint32_t pathsize_ = 0;
    bool announce_ = false; // restored: the path and the bytes are due
    bool pathdue_ = false;
    std::uint32_t told_ = 0;                  // what has been ignored, as Ignored bits
    PatternBytes editbytes_{};                // the audio thread's copy of the editor's last bytes
    bool announcebytes_ = false;              // the newest bar's bytes are due
    std::uint64_t announcedfile_ = 0;         // the file's version last announced
    int reportedstep_ = -1;                   // the step last sent on the notify port
    protocol::PreviewBytes previewrequest_{}; // the step, then the pattern
    std::array<std::uint8_t, sizeof(WorkHeader) + maxpath> message_{};
    std::uint64_t renders_ = 0; // the renders asked for that the host took
    // The newest of them, for the worker: a job for an older one renders nothing, as the
    // newest renders all it would and more. The audio thread must never wait on it.
    std::atomic<std::uint64_t> newestrender_{0};
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    PatternSource source_; // [worker], [alone] and [any]
    BarStore store_;       // [worker] and [alone]
};

} // namespace plectora::lv2
