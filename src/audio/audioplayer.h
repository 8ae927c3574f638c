#pragma once
// The audio output as the window sees it: every call is handed to the audio thread and returns
// at once, and poll() reads the thread's report, with a watchdog for a thread that is stuck in
// the sound server. The thread is started, and the sink worker's module loaded on it, on the
// first request, never before.
#include "audio/sinkcontrol.h"
#include "audio/workerreport.h"
#include "synth/playback.h"
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace plectora {

class WorkerHost;

class AudioPlayer : public Playback {
public:
    AudioPlayer() = default;
    ~AudioPlayer() override;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void playbar(std::shared_ptr<const AuditionBar> bar) override;
    void nextbar(std::shared_ptr<const AuditionBar> bar) override;
    void playnote(std::shared_ptr<const std::vector<std::int16_t>> samples) override;
    void stop() override;
    PlaybackStatus poll() override;
    void onchange(std::function<void()> wake) override;

    // Stops the sound and ends the thread. False when the thread has not ended within the
    // time, being stuck in the sound server: it is then left to the end of the process, which
    // must not wait for it.
    bool finish(std::chrono::milliseconds within);

private:
    using Request = std::function<void(SinkControl&, std::uint32_t)>; // run on the audio thread
    void send(Request request);

    std::shared_ptr<WorkerReport> report_ = std::make_shared<WorkerReport>();
    std::unique_ptr<QObject> waker_; // on the caller's thread: where wake runs
    QThread* thread_ = nullptr;
    WorkerHost* host_ = nullptr; // lives on the thread and owns the worker
    std::uint32_t sent_ = 0;     // serial of the last request
    Clock::time_point sentat_;   // when the last request was sent
    bool barasked_ = false;      // the last play request was a bar's
    std::uint32_t reported_ = 0; // the request whose failure has been reported
};

} // namespace plectora
