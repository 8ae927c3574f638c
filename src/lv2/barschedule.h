#pragma once
// Which rendered bar plays, which waits for its bar line, and which the worker is to free:
// the plugin's bar rules in one value, driven by events and answering with actions, so that
// they are tested without a host.
#include "lv2/hostbar.h"
#include "lv2/hostclock.h"
#include <cstddef>
#include <cstdint>

namespace plectora::lv2 {

/// What the schedule asks of the plugin, at once, in the middle of an event: a host that runs
/// the worker inside schedule_work() answers a render before askrender() returns.
class BarActions {
public:
    // The worker is to render the newest request.
    virtual void askrender() = 0;
    // bar is in force from frame.
    virtual void swapped(const HostBar& bar, std::int64_t frame) = 0;
    // The worker is to free the bars chained from first through HostBar::nextretired; false
    // when the host refused, and the chain is offered again with the next bar retired.
    virtual bool release(HostBar* first) = 0;

protected:
    ~BarActions() = default;
};

// The clock after a position or a note: what it did and what it now asks bars for.
struct ClockMove {
    std::int64_t frame = 0;
    BarMove move = BarMove::none;
    bool rolledbefore = false;
    bool rolling = false;
    double bpm = 0.0; // HostClock::rendertempo()
    double beatsperbar = 4.0;
};

// What became of a render that arrived.
enum class Arrival {
    stale,   // asked for before the newest request: freed, never played
    waiting, // for the next bar line
    inforce, // at once: nothing played, or the running bar should already have been it
    preview, // a note preview, played once while stopped
};

/// The bar in force, the newest render waiting for a bar line, a note preview, and the
/// requests they answer. A render answers the request it was asked under (its generation);
/// the bar in force began under one too, and a render of the request in force when the
/// running bar began replaces a bar of an older one at once. Bars it lets go are retired to
/// the worker, never freed here: the schedule runs on the audio thread.
class BarSchedule {
public:
    explicit BarSchedule(BarActions& actions) : actions_(actions) {}

    // A new request (a path, a tempo): the render asked for next answers it.
    const BarRequest& request(double bpm, double beatsperbar);
    // The riff's own key as the control sets it, for the requests from now on; true when it
    // changed, and the bars are to be rendered again.
    bool setkey(const std::optional<Key>& key);
    const BarRequest& requested() const { return requested_; }
    // The clock moved; a pattern is set when the plugin has a path or a bar. A new tempo or
    // bar length asks for a render; a bar that begins here (a start, a relocation, an
    // audition) takes the newest render at once, and a bar retimed from its downbeat takes
    // it as soon as it comes.
    void clockmoved(const ClockMove& move, bool patternset);
    // A bar line passes at frame: the waiting render, if any, plays from it.
    void barline(std::int64_t frame);
    // The worker's render arrives at frame, the start of a block.
    Arrival arrive(HostBar* bar, std::int64_t frame, bool rolling);
    // Chords the worker rendered later for a bar (HostBar::chordsof) join it while it is in
    // force or waiting and has none; else they are retired with their carrier, which always is.
    void takechords(HostBar* carrier);
    // The file is read again once a bar; true the first time for the running bar.
    bool rereaddue();
    bool reread() const { return reread_; }

    // Restoring, alone: a new request in force, and every bar let go, chained through
    // HostBar::nextretired for the caller to free; then the bar restore rendered, or null.
    HostBar* restore(double bpm, double beatsperbar);
    void restored(HostBar* bar, std::int64_t frame);

    // The note preview's frames from previewat() on; played ones are told, and the one
    // played to its end is released. While rolling there is none.
    const HostBar* preview() const { return preview_; }
    std::size_t previewat() const { return previewat_; }
    void previewplayed(std::size_t count);
    void endpreview();

    // Bars the host refused to take are offered again.
    void offerretired();

    const HostBar* current() const { return current_; }
    const HostBar* pending() const { return pending_; }
    // The bars in force and waiting, for asking their chords.
    HostBar* mutablecurrent() { return current_; }
    HostBar* mutablepending() { return pending_; }
    // The bar whose bytes the editor is to see: the waiting one, else the one in force.
    const HostBar* newest() const { return pending_ ? pending_ : current_; }

private:
    void trymidbarswap(std::int64_t frame, bool rolling);
    void swapin(std::int64_t frame);
    void retire(HostBar* bar);

    BarActions& actions_;
    HostBar* current_ = nullptr;
    HostBar* pending_ = nullptr;
    HostBar* preview_ = nullptr;
    std::size_t previewat_ = 0;
    HostBar* retired_ = nullptr; // the chain the host has not taken yet
    BarRequest requested_;       // the newest request
    BarRequest barrequest_;      // the newest when the running bar began
    bool reread_ = false;        // the file has been read again for the next bar
    std::optional<Key> key_;     // the riff's own key, as the requests carry it
};

} // namespace plectora::lv2
