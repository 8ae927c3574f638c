#include "audio/audioplayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLibrary>
#include <QThread>
#include <algorithm>

namespace plectora {

namespace {

using namespace std::chrono_literals;

// A thread that takes longer than this over a request, or gives no sign while it plays (the
// client thread's writes, or the worker's beat once everything is written), is stuck in the
// sound server.
constexpr auto answertime = 800ms;

// The module beside the program or where it is installed, both found from the program's own
// folder; where it was built only for a program run inside the build folder, the tests', so
// that an installed program never loads code from a path that some build once had. It is
// never unloaded: the sound server's client library may still call into it until the
// process ends.
MakeSinkWorker loadsinkmodule() {
    const QDir folder(QCoreApplication::applicationDirPath());
    QStringList paths{folder.filePath("plectora-sink.so"),
                      QDir::cleanPath(folder.filePath(QStringLiteral(PLECTORA_SINK_INSTALLED)))};
    const QString build = QStringLiteral(PLECTORA_BUILD_DIR);
    if (folder.absolutePath() == build || folder.absolutePath().startsWith(build + '/'))
        paths << QStringLiteral(PLECTORA_SINK_MODULE);
    for (const QString& path : paths) {
        QLibrary module(path);
        if (auto make = reinterpret_cast<MakeSinkWorker>(module.resolve(makesinkworkername)))
            return make;
    }
    return nullptr;
}

// Stands in for a worker whose module could not be loaded: there is no audio output.
class NoSink : public SinkControl {
public:
    explicit NoSink(std::shared_ptr<WorkerReport> report) : report_(std::move(report)) {}
    void play(std::uint32_t serial, std::shared_ptr<const AuditionBar>, SinkPhase) override {
        report_->publish({serial, SinkPhase::idle, PlaybackFailure::nodevice});
    }
    void queue(std::uint32_t serial, std::shared_ptr<const AuditionBar>) override { stop(serial); }
    void stop(std::uint32_t serial) override {
        report_->publish({serial, SinkPhase::idle, PlaybackFailure::none});
    }

private:
    std::shared_ptr<WorkerReport> report_;
};

} // namespace

// Holds the worker on the audio thread, and deletes it there as the thread ends.
class WorkerHost : public QObject {
public:
    ~WorkerHost() override { delete worker; }
    SinkControl* worker = nullptr;
};

AudioPlayer::~AudioPlayer() {
    report_->onchange(nullptr);
    finish(200ms);
}

void AudioPlayer::send(Request request) {
    if (thread_ == nullptr) {
        thread_ = new QThread;
        thread_->setObjectName("audio");
        host_ = new WorkerHost;
        host_->moveToThread(thread_);
        QObject::connect(thread_, &QThread::finished, host_, &QObject::deleteLater);
        thread_->start();
        QMetaObject::invokeMethod(
            host_,
            [host = host_, report = report_] {
                const MakeSinkWorker make = loadsinkmodule();
                host->worker = make != nullptr ? make(report) : new NoSink(report);
            },
            Qt::QueuedConnection);
    }
    sentat_ = Clock::now();
    const std::uint32_t serial = ++sent_;
    QMetaObject::invokeMethod(
        host_,
        [host = host_, serial, request = std::move(request)] { request(*host->worker, serial); },
        Qt::QueuedConnection);
}

void AudioPlayer::playbar(std::shared_ptr<const AuditionBar> bar) {
    barasked_ = true;
    send([bar = std::move(bar)](SinkControl& w, std::uint32_t serial) {
        w.play(serial, bar, SinkPhase::bar);
    });
}

void AudioPlayer::nextbar(std::shared_ptr<const AuditionBar> bar) {
    send([bar = std::move(bar)](SinkControl& w, std::uint32_t serial) { w.queue(serial, bar); });
}

void AudioPlayer::playnote(std::shared_ptr<const std::vector<std::int16_t>> samples) {
    barasked_ = false;
    auto note = std::make_shared<AuditionBar>();
    note->samples = *samples;
    note->loop = false;
    send([note = std::shared_ptr<const AuditionBar>(std::move(note))](
             SinkControl& w, std::uint32_t serial) { w.play(serial, note, SinkPhase::note); });
}

void AudioPlayer::stop() {
    barasked_ = false;
    if (thread_ != nullptr) send([](SinkControl& w, std::uint32_t serial) { w.stop(serial); });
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
    if (s.phase != SinkPhase::bar) return {};
    const HeardStep heard = report_->heardstep(sent_);
    return {true, heard.step, PlaybackFailure::none, heard.untilnext};
}

// The worker calls on its own thread, and the wake is handed to the caller's.
void AudioPlayer::onchange(std::function<void()> wake) {
    if (!wake) {
        report_->onchange(nullptr);
        return;
    }
    if (!waker_) waker_ = std::make_unique<QObject>();
    report_->onchange([waker = waker_.get(), wake = std::move(wake)] {
        QMetaObject::invokeMethod(waker, wake, Qt::QueuedConnection);
    });
}

bool AudioPlayer::finish(std::chrono::milliseconds within) {
    if (thread_ == nullptr) return true;
    // The worker closes its sink as it is deleted, on its own thread, once the loop has ended.
    thread_->quit();
    if (!thread_->wait(QDeadlineTimer(within))) return false;
    delete thread_;
    thread_ = nullptr;
    host_ = nullptr;
    return true;
}

} // namespace plectora
