#pragma once
// The one owner of the audio sink, living on the audio thread: it takes the default output
// afresh for every play, writes the samples in push mode from a timer, loops a bar
// seamlessly, and works out from what it has written which step is being heard.
#include "audio/sinkcontrol.h"
#include <QByteArray>
#include <QObject>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QAudioSink;
class QIODevice;
class QTimer;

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
    // Where one pass of a bar begins among the samples written since the sink started.
    struct Pass {
        std::size_t start;
        std::shared_ptr<const AuditionBar> bar;
    };

    bool open();
    void close();
    void tick();
    void fill();
    std::size_t heardsample() const;
    std::chrono::milliseconds untilnextwake(std::size_t heard) const;
    int heardstep(std::size_t heard);
    void finish(PlaybackFailure failure);
    void publish(PlaybackFailure failure = PlaybackFailure::none, int step = 0);

    std::shared_ptr<WorkerReport> report_;
    QTimer* timer_;
    std::unique_ptr<QAudioSink> sink_;
    QByteArray sinkdevice_; // the id of the device sink_ plays on
    std::vector<std::unique_ptr<QAudioSink>> retired_;
    QIODevice* io_ = nullptr; // while the sink plays
    std::uint32_t serial_ = 0;
    SinkPhase phase_ = SinkPhase::idle;
    std::shared_ptr<const AuditionBar> current_; // null once a bar that plays once is written
    std::shared_ptr<const AuditionBar> next_;
    std::size_t offset_ = 0;  // into current_
    std::size_t written_ = 0; // since the sink started
    std::deque<Pass> passes_;
    Clock::time_point lastprogress_;
    std::size_t granted_ = 1; // the samples of buffer the server granted
};

} // namespace plectora
