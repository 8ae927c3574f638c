#include "audio/sinkworker.h"

#include "synth/samplefile.h"
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <pulse/pulseaudio.h>
#include <utility>

namespace plectora {

namespace {

using namespace std::chrono_literals;

// Room for about 280 ms. Servers grant less: PulseAudio all but its sink's few milliseconds,
// PipeWire's pulse layer 160 ms, of which it asks for little more than 100 ms ahead. A busy
// machine may hold the client thread back for most of that without a gap, while starting and
// stopping take a few milliseconds whatever the size. An edit is heard from the next bar
// line that comes later than this.
constexpr std::uint32_t bufferbytes = 24576;
// The server asks for more once a third of the buffer has been played, so the writes come
// seldom and large, since every wake of the client thread costs the machine; the rest of the
// buffer is shared between the server's own and the margin it keeps for a late client (50
// plays through PipeWire beside nine busy loops on three cores had no dropout). PulseAudio
// keeps twice the request as that margin: at half the buffer its sink would be left no
// latency of its own, and would wake the more often.
constexpr std::uint32_t requestpart = 3;
// Once everything is written, the worker beats at least this often until it has been heard,
// so that the window knows it is alive through a decay bar that rings for seconds.
constexpr auto checktime = 250ms;
// How often the client thread asks the server how far it has played: in between, libpulse
// interpolates with the clock, which the server's own follows. Asking at every write would
// double the messages to the server.
constexpr auto timingperiod = 1s;

// Rounded up, and a millisecond on, so that a wake finds the moment already heard.
std::chrono::milliseconds aftersamples(std::size_t samples) {
    return std::chrono::milliseconds(
        static_cast<std::int64_t>((samples * 1000 + samplerate - 1) / samplerate + 1));
}

// Wakes the thread that waits for a state to change.
void signalstate(void* mainloop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(mainloop), 0);
}

// Waits, with the lock held, until a connection is ready (true) or has failed (false); read
// gives whether it is ready and whether it still may become so.
template <class Read> bool waitready(pa_threaded_mainloop* mainloop, Read read) {
    for (;;) {
        const auto [ready, good] = read();
        if (ready) return true;
        if (!good) return false;
        pa_threaded_mainloop_wait(mainloop);
    }
}

// Holds the mainloop's lock, which the client thread holds while it calls back.
class Locked {
public:
    explicit Locked(pa_threaded_mainloop* mainloop) : mainloop_(mainloop) {
        pa_threaded_mainloop_lock(mainloop_);
    }
    ~Locked() { pa_threaded_mainloop_unlock(mainloop_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    pa_threaded_mainloop* mainloop_;
};

// Whether a stream or connection has gone for good.
bool failed(pa_stream* stream) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    return state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED;
}
bool failed(pa_context* context) {
    const pa_context_state_t state = pa_context_get_state(context);
    return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
}

} // namespace

// A connection's or a stream's new state wakes the thread that waits for it, and the worker
// when it has failed.
template <class Object> void SinkWorker::statechanged(Object* object, void* worker) {
    auto* self = static_cast<SinkWorker*>(worker);
    signalstate(self->mainloop_);
    if (failed(object)) self->ticksoon();
}

SinkWorker::SinkWorker(std::shared_ptr<WorkerReport> report)
    : report_(std::move(report)), timer_(new QTimer(this)), mainloop_(pa_threaded_mainloop_new()) {
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { tick(); });
    if (mainloop_ != nullptr && pa_threaded_mainloop_start(mainloop_) < 0) {
        pa_threaded_mainloop_free(mainloop_);
        mainloop_ = nullptr;
    }
}

SinkWorker::~SinkWorker() {
    close();
    if (mainloop_ == nullptr) return;
    pa_threaded_mainloop_stop(mainloop_);
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_threaded_mainloop_free(mainloop_);
}

void SinkWorker::play(std::uint32_t serial, std::shared_ptr<const AuditionBar> bar,
                      SinkPhase phase) {
    report_->beat();
    close();
    serial_ = serial;
    phase_ = phase;
    current_ = std::move(bar);
    passes_.push_back({0, current_});
    if (!open()) {
        close();
        phase_ = SinkPhase::idle;
        publish(PlaybackFailure::nodevice);
        return;
    }
    publish();
}

void SinkWorker::queue(std::uint32_t serial, std::shared_ptr<const AuditionBar> bar) {
    report_->beat();
    serial_ = serial;
    if (stream_ != nullptr) {
        const Locked lock(mainloop_);
        if (phase_ == SinkPhase::bar && current_ && current_->loop) next_ = std::move(bar);
        // The steps go on under the new request's serial.
        publishsteps();
    }
    publish();
}

void SinkWorker::stop(std::uint32_t serial) {
    report_->beat();
    close();
    serial_ = serial;
    phase_ = SinkPhase::idle;
    publish();
}

// A connection that has failed, or a server that has gone, is replaced by a new one; a server
// that is not there fails at once. Called with the lock held.
bool SinkWorker::connect() {
    if (context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY) return true;
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Plectora");
    if (context_ == nullptr) return false;
    pa_context_set_state_callback(context_, statechanged<pa_context>, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    return waitready(mainloop_, [this] {
        const pa_context_state_t state = pa_context_get_state(context_);
        return std::pair{state == PA_CONTEXT_READY, PA_CONTEXT_IS_GOOD(state) != 0};
    });
}

bool SinkWorker::open() {
    if (mainloop_ == nullptr) return false;
    const Locked lock(mainloop_);
    if (!connect()) return false;
    const pa_sample_spec format{PA_SAMPLE_S16LE, samplerate, 1};
    stream_ = pa_stream_new(context_, "Plectora", &format, nullptr);
    if (stream_ == nullptr) return false;
    pa_stream_set_state_callback(stream_, statechanged<pa_stream>, this);
    pa_stream_set_write_callback(
        stream_,
        [](pa_stream*, std::size_t bytes, void* worker) {
            static_cast<SinkWorker*>(worker)->write(bytes);
        },
        this);
    const std::uint32_t asked = static_cast<std::uint32_t>(-1);
    const pa_buffer_attr buffer{asked, bufferbytes, asked, bufferbytes / requestpart, asked};
    if (pa_stream_connect_playback(
            stream_, nullptr, &buffer,
            static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING),
            nullptr, nullptr) < 0)
        return false;
    if (!waitready(mainloop_, [this] {
            const pa_stream_state_t state = pa_stream_get_state(stream_);
            return std::pair{state == PA_STREAM_READY, PA_STREAM_IS_GOOD(state) != 0};
        }))
        return false;
    updatetiming();
    return true;
}

void SinkWorker::close() {
    timer_->stop();
    if (mainloop_ == nullptr) return;
    const Locked lock(mainloop_);
    if (stream_ != nullptr) {
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    current_.reset();
    next_.reset();
    passes_.clear();
    offset_ = 0;
    written_ = 0;
}

// Once everything is written: beats, and closes the stream once it has all been heard. While
// a bar is being written the client thread's writes are the sign of life, and the worker
// sleeps unless the stream or the connection fails.
void SinkWorker::tick() {
    report_->beat();
    if (stream_ == nullptr) return;
    PlaybackFailure failure = PlaybackFailure::none;
    bool ended = false;
    bool writing = false;
    std::chrono::milliseconds wait{};
    {
        const Locked lock(mainloop_);
        const std::size_t heard = heardsample();
        if (pa_context_get_state(context_) != PA_CONTEXT_READY ||
            pa_stream_get_state(stream_) != PA_STREAM_READY)
            failure = PlaybackFailure::lost;
        writing = static_cast<bool>(current_);
        // Everything written has been heard, give or take the sample lost to rounding; or the
        // sink has taken it all, where the time heard stays its own latency short of the end.
        const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
        ended = !writing && (heard + 1 >= written_ ||
                             (timing != nullptr && timing->read_index >= 0 &&
                              static_cast<std::size_t>(timing->read_index) >= 2 * written_));
        wait = std::min<std::chrono::milliseconds>(
            checktime, aftersamples(written_ > heard ? written_ - heard : 0));
        // Interpolation stops short of the end once nothing more comes: the next tick looks at
        // what the server says.
        if (!writing) updatetiming();
    }
    if (failure != PlaybackFailure::none || ended) {
        finish(failure);
        return;
    }
    if (!writing) timer_->start(wait);
}

// Thread-safe: the tick runs on the worker's thread.
void SinkWorker::ticksoon() {
    QMetaObject::invokeMethod(
        this, [this] { tick(); }, Qt::QueuedConnection);
}

// On the client thread, with the lock held: as much as the server asks for, from the bar,
// where a loop goes on at the bar's end with the bar queued for it, or itself.
void SinkWorker::write(std::size_t bytes) {
    const bool unfinished = static_cast<bool>(current_);
    std::size_t wanted = bytes / 2;
    while (current_ && wanted > 0) {
        void* buffer = nullptr;
        std::size_t room = 2 * wanted;
        if (pa_stream_begin_write(stream_, &buffer, &room) < 0 || buffer == nullptr) return;
        auto* out = static_cast<std::int16_t*>(buffer);
        const std::size_t most = std::min(wanted, room / 2);
        std::size_t done = 0;
        while (current_ && done < most) {
            const std::vector<std::int16_t>& samples = current_->samples;
            const std::size_t count = std::min(most - done, samples.size() - offset_);
            std::memcpy(out + done, samples.data() + offset_, 2 * count);
            offset_ += count;
            done += count;
            if (offset_ < samples.size()) break;
            if (!current_->loop) {
                current_.reset();
                break;
            }
            if (next_) current_ = std::move(next_);
            offset_ = 0;
            passes_.push_back({written_ + done, current_});
        }
        if (done == 0) {
            pa_stream_cancel_write(stream_);
            return;
        }
        pa_stream_write(stream_, buffer, 2 * done, nullptr, 0, PA_SEEK_RELATIVE);
        written_ += done;
        wanted -= done;
        report_->beat();
    }
    if (Clock::now() - lasttiming_ >= timingperiod) updatetiming();
    publishsteps();
    if (unfinished && !current_) {
        // A sound shorter than the server's prebuffer starts only when told.
        if (pa_operation* o = pa_stream_trigger(stream_, nullptr, nullptr)) pa_operation_unref(o);
        // The end is worked out from fresh timing; the worker watches for it from now.
        updatetiming();
        ticksoon();
    }
}

// With the lock held.
void SinkWorker::updatetiming() {
    lasttiming_ = Clock::now();
    if (pa_operation* o = pa_stream_update_timing_info(stream_, nullptr, nullptr))
        pa_operation_unref(o);
}

// What the server has played, from its timing reports and the time since.
std::size_t SinkWorker::heardsample() const {
    pa_usec_t played = 0;
    if (pa_stream_get_time(stream_, &played) < 0) return 0;
    return static_cast<std::size_t>(played * samplerate / 1000000);
}

// With the lock held: when each step of the passes written begins to be heard, from what has
// been heard by now. Passes heard to their end are dropped.
void SinkWorker::publishsteps() {
    if (phase_ != SinkPhase::bar) return;
    const std::size_t heard = heardsample();
    const Clock::time_point now = Clock::now();
    while (passes_.size() > 1 && passes_[1].start <= heard)
        passes_.pop_front();
    std::array<StepChange, mostchanges> changes{};
    std::size_t count = 0;
    for (const Pass& pass : passes_)
        for (int k = 1; k <= stepcount && count < changes.size(); ++k) {
            const std::size_t begins =
                pass.start + (k == 1 ? 0 : pass.bar->stepstarts[static_cast<std::size_t>(k - 1)]);
            const auto samples =
                static_cast<std::int64_t>(begins) - static_cast<std::int64_t>(heard);
            changes[count++] = {now + std::chrono::microseconds(samples * 1000000 / samplerate), k};
        }
    report_->publishsteps(serial_, changes, count);
}

void SinkWorker::finish(PlaybackFailure failure) {
    close();
    phase_ = SinkPhase::idle;
    publish(failure);
}

void SinkWorker::publish(PlaybackFailure failure) {
    report_->publish({serial_, phase_, failure});
}

} // namespace plectora

extern "C" Q_DECL_EXPORT plectora::SinkControl*
plectora_makesinkworker(std::shared_ptr<plectora::WorkerReport> report) {
    return new plectora::SinkWorker(std::move(report));
}
