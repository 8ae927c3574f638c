#pragma once
// The one owner of the audio stream, living on the audio thread: it connects to the sound
// server afresh whenever the last connection is gone, and plays on a stream of its own. The
// sound server's client thread writes the samples as the server asks for them, in large
// pieces, looping a bar seamlessly, and with each write tells the window when the steps
// written will be heard. The worker itself sleeps while a bar is written: it wakes to a
// request, to a stream or connection that fails, and, once everything is written, to beat
// until it has been heard.
#include "audio/sinkcontrol.h"
#include <QObject>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QTimer;
struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace plectora {

class SinkWorker : public QObject, public SinkControl {
public:
    explicit SinkWorker(std::shared_ptr<WorkerReport> report);
    ~SinkWorker() override;

    void play(std::uint32_t serial, std::shared_ptr<const AuditionBar> bar,
              SinkPhase phase) override;
    void queue(std::uint32_t serial, std::shared_ptr<const AuditionBar> bar) override;
    void stop(std::uint32_t serial) override;

private:
    // Where one pass of a bar begins among the samples written since the stream started.
    struct Pass {
        std::size_t start;
        std::shared_ptr<const AuditionBar> bar;
    };

    bool connect();
    bool open();
    void close();
    void tick();
    void ticksoon(); // from the client thread
    template <class Object> static void statechanged(Object* object, void* worker);
    void write(std::size_t bytes); // on the client thread, as the server asks
    void updatetiming();
    std::size_t heardsample() const;
    void publishsteps();
    void finish(PlaybackFailure failure);
    void publish(PlaybackFailure failure = PlaybackFailure::none);

    std::shared_ptr<WorkerReport> report_;
    QTimer* timer_;
    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr; // while it plays
    std::uint32_t serial_ = 0;
    SinkPhase phase_ = SinkPhase::idle;
    // Shared with the client thread, under the mainloop's lock.
    std::shared_ptr<const AuditionBar> current_; // null once a bar that plays once is written
    std::shared_ptr<const AuditionBar> next_;
    std::size_t offset_ = 0;  // into current_
    std::size_t written_ = 0; // since the stream started
    std::deque<Pass> passes_;
    Clock::time_point lasttiming_; // when the server was last asked how far it has played
};

} // namespace plectora
