#include "audio/audioplayer.h"

#include "audio/sinkworker.h"
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

namespace plectora {

namespace {

using namespace std::chrono_literals;

// A thread that takes longer than this over a request, or stops ticking while it plays, is
// stuck in the sound server.
constexpr auto answertime = 800ms;

} // namespace

AudioPlayer::~AudioPlayer() {
    finish(200ms);
}

void AudioPlayer::send(std::function<void(SinkWorker&, std::uint32_t)> request) {
    if (thread_ == nullptr) {
        thread_ = new QThread;
        thread_->setObjectName("audio");
        worker_ = new SinkWorker(report_);
        worker_->moveToThread(thread_);
        QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
        thread_->start();
    }
    sentat_ = Clock::now();
    const std::uint32_t serial = ++sent_;
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, serial, request = std::move(request)] { request(*worker, serial); },
        Qt::QueuedConnection);
}

void AudioPlayer::playbar(std::shared_ptr<const AuditionBar> bar) {
    barasked_ = true;
    send([bar = std::move(bar)](SinkWorker& w, std::uint32_t serial) {
        w.play(serial, bar, SinkPhase::bar);
    });
}

void AudioPlayer::nextbar(std::shared_ptr<const AuditionBar> bar) {
    send([bar = std::move(bar)](SinkWorker& w, std::uint32_t serial) { w.queue(serial, bar); });
}

void AudioPlayer::playnote(std::shared_ptr<const std::vector<std::int16_t>> samples) {
    barasked_ = false;
    auto note = std::make_shared<AuditionBar>();
    note->samples = *samples;
    note->loop = false;
    send([note = std::shared_ptr<const AuditionBar>(std::move(note))](
             SinkWorker& w, std::uint32_t serial) { w.play(serial, note, SinkPhase::note); });
}

void AudioPlayer::stop() {
    barasked_ = false;
    if (thread_ != nullptr) send([](SinkWorker& w, std::uint32_t serial) { w.stop(serial); });
}

PlaybackStatus AudioPlayer::poll() {
    if (thread_ == nullptr) return {};
    const WorkerState s = report_->state();
    const Clock::time_point now = Clock::now();
    const Clock::time_point lastsign = std::max(sentat_, report_->lastbeat());
    if (s.serial != sent_) {
        // Still on an earlier request: a bar asked for counts as playing until the watchdog
        // gives up on the thread.
        if (now - lastsign < answertime || reported_ == sent_) return {barasked_, 0, {}};
        reported_ = sent_;
        return {false, 0, PlaybackFailure::notresponding};
    }
    if (s.phase == SinkPhase::idle) {
        if (s.failure == PlaybackFailure::none || reported_ == sent_) return {};
        reported_ = sent_;
        return {false, 0, s.failure};
    }
    if (now - lastsign > answertime && reported_ != sent_) {
        reported_ = sent_;
        return {false, 0, PlaybackFailure::notresponding};
    }
    return {s.phase == SinkPhase::bar, s.heardstep, PlaybackFailure::none};
}

bool AudioPlayer::finish(std::chrono::milliseconds within) {
    if (thread_ == nullptr) return true;
    // The worker closes its sink as it is deleted, on its own thread, once the loop has ended.
    thread_->quit();
    if (!thread_->wait(QDeadlineTimer(within))) return false;
    delete thread_;
    thread_ = nullptr;
    worker_ = nullptr;
    return true;
}

} // namespace plectora
