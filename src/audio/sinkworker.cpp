#include "audio/sinkworker.h"

#include "synth/samplefile.h"
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>

namespace plectora {

namespace {

using namespace std::chrono_literals;

// Room for about 280 ms. Servers grant less: PulseAudio all but its sink's few milliseconds,
// PipeWire's pulse layer 160 ms, of which it asks for little more than 100 ms ahead. A busy
// machine may hold the worker back for most of that without a gap, while starting and
// stopping take a few milliseconds whatever the size. An edit is heard from the next bar
// line that comes later than this.
constexpr qsizetype bufferbytes = 24576;
// The worker tops the buffer up once what lies written ahead of what is heard has fallen to
// half of what the server granted, and sooner again while the server asks for too little;
// so the writes come seldom and large, since every wake of the worker and of the sound
// server's client thread costs the machine, and a late server is caught up with at once.
constexpr std::size_t lowwaterpart = 2;
constexpr std::size_t soonestpart = 16;
// Samples written but none taken for this long: the server has stopped answering.
constexpr auto stalltime = 1500ms;

QAudioFormat sampleformat() {
    QAudioFormat format;
    format.setSampleRate(samplerate);
    format.setChannelCount(1);
    format.setChannelConfig(QAudioFormat::ChannelConfigMono);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Rounded up, and a millisecond on, so that a wake finds the moment already heard.
std::chrono::milliseconds aftersamples(std::size_t samples) {
    return std::chrono::milliseconds(
        static_cast<std::int64_t>((samples * 1000 + samplerate - 1) / samplerate + 1));
}

} // namespace

SinkWorker::SinkWorker(std::shared_ptr<WorkerReport> report)
    : report_(std::move(report)), timer_(new QTimer(this)) {
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { tick(); });
}

// Qt's PulseAudio stream may still call back into a sink after it has been stopped, and
// crashes when the sink has been deleted meanwhile: sinks are stopped and reused, and never
// deleted while the process lives.
SinkWorker::~SinkWorker() {
    close();
    static_cast<void>(sink_.release());
    for (auto& sink : retired_)
        static_cast<void>(sink.release());
}

void SinkWorker::play(std::uint32_t serial, std::shared_ptr<const AuditionBar> bar,
                      SinkPhase phase) {
    report_->beat();
    close();
    serial_ = serial;
    if (!open()) {
        phase_ = SinkPhase::idle;
        publish(PlaybackFailure::nodevice);
        return;
    }
    phase_ = phase;
    current_ = std::move(bar);
    passes_.push_back({0, current_});
    lastprogress_ = Clock::now();
    fill();
    // At once: the first step is heard as soon as the sound begins.
    timer_->start(0ms);
    publish();
}

void SinkWorker::queue(std::uint32_t serial, std::shared_ptr<const AuditionBar> bar) {
    report_->beat();
    serial_ = serial;
    if (phase_ == SinkPhase::bar && current_ && current_->loop) next_ = std::move(bar);
    publish(PlaybackFailure::none, phase_ == SinkPhase::bar ? heardstep(heardsample()) : 0);
}

void SinkWorker::stop(std::uint32_t serial) {
    report_->beat();
    close();
    serial_ = serial;
    phase_ = SinkPhase::idle;
    publish();
}

// A device kept from an earlier play may be gone, and starting on it never returns.
bool SinkWorker::open() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    if (!sink_ || sinkdevice_ != device.id()) {
        if (sink_) retired_.push_back(std::move(sink_));
        sink_ = std::make_unique<QAudioSink>(device, sampleformat());
        sink_->setVolume(1.0);
        sinkdevice_ = device.id();
    }
    // Asked for at every start: the sink keeps the size the server granted last time, and a
    // server that grants less than it is asked for would shrink the buffer play by play.
    sink_->setBufferSize(bufferbytes);
    io_ = sink_->start();
    if (io_ == nullptr || sink_->error() == QAudio::OpenError) {
        close();
        return false;
    }
    // What the server granted, now that the sink has started.
    granted_ = static_cast<std::size_t>(std::max<qsizetype>(sink_->bufferSize() / 2, 1));
    return true;
}

void SinkWorker::close() {
    timer_->stop();
    if (io_ != nullptr) sink_->stop();
    io_ = nullptr;
    current_.reset();
    next_.reset();
    passes_.clear();
    offset_ = 0;
    written_ = 0;
}

void SinkWorker::tick() {
    report_->beat();
    if (io_ == nullptr) return;
    if (sink_->error() == QAudio::FatalError || sink_->state() == QAudio::StoppedState) {
        finish(PlaybackFailure::lost);
        return;
    }
    fill();
    const std::size_t heard = heardsample();
    // Push mode also reports Idle while starting and after an underrun: only once everything
    // has been written does Idle mean the end.
    if (!current_ && (sink_->state() == QAudio::IdleState || heard >= written_)) {
        finish(PlaybackFailure::none);
        return;
    }
    if (current_ && Clock::now() - lastprogress_ > stalltime) {
        finish(PlaybackFailure::notresponding);
        return;
    }
    publish(PlaybackFailure::none, phase_ == SinkPhase::bar ? heardstep(heard) : 0);
    timer_->start(untilnextwake(heard));
}

// The worker wakes as the next step begins to be heard, so that the window can light it at
// once, as everything written has been heard, or to top the buffer up, whichever comes first.
std::chrono::milliseconds SinkWorker::untilnextwake(std::size_t heard) const {
    std::size_t next = written_;
    if (phase_ == SinkPhase::bar && !passes_.empty() && heard >= passes_.front().start) {
        const Pass& pass = passes_.front();
        const int step = stepat(*pass.bar, heard - pass.start);
        next = pass.start + (step < stepcount ? pass.bar->stepstarts[static_cast<std::size_t>(step)]
                                              : pass.bar->samples.size());
    }
    const std::size_t ahead = written_ > heard ? written_ - heard : 0;
    const std::size_t low = granted_ / lowwaterpart;
    const auto fill = std::clamp(aftersamples(ahead > low ? ahead - low : 0),
                                 aftersamples(granted_ / soonestpart), aftersamples(low));
    return std::min(current_ ? fill : aftersamples(granted_),
                    aftersamples(next > heard ? next - heard : 0));
}

void SinkWorker::fill() {
    while (current_) {
        const qsizetype room = sink_->bytesFree() / 2;
        if (room <= 0) return;
        const std::vector<std::int16_t>& samples = current_->samples;
        const auto count =
            std::min<std::size_t>(static_cast<std::size_t>(room), samples.size() - offset_);
        const qint64 taken =
            count == 0 ? 0
                       : io_->write(reinterpret_cast<const char*>(samples.data() + offset_),
                                    static_cast<qint64>(2 * count));
        if (taken < 0) return;
        const auto frames = static_cast<std::size_t>(taken / 2);
        offset_ += frames;
        written_ += frames;
        if (frames > 0) lastprogress_ = Clock::now();
        if (offset_ < samples.size()) {
            if (frames < count) return;
            continue;
        }
        // The bar's end: a loop goes on with the bar queued for it, or itself.
        if (!current_->loop) {
            current_.reset();
            return;
        }
        if (next_) current_ = std::move(next_);
        offset_ = 0;
        passes_.push_back({written_, current_});
    }
}

// What the sink has played, which trails what the server mixes by a few milliseconds.
std::size_t SinkWorker::heardsample() const {
    return static_cast<std::size_t>(sink_->processedUSecs() * samplerate / 1000000);
}

int SinkWorker::heardstep(std::size_t heard) {
    while (passes_.size() > 1 && passes_[1].start <= heard)
        passes_.pop_front();
    if (passes_.empty() || heard < passes_.front().start) return 0;
    return stepat(*passes_.front().bar, heard - passes_.front().start);
}

void SinkWorker::finish(PlaybackFailure failure) {
    close();
    phase_ = SinkPhase::idle;
    publish(failure);
}

void SinkWorker::publish(PlaybackFailure failure, int step) {
    report_->publish({serial_, phase_, failure, step});
}

} // namespace plectora

extern "C" Q_DECL_EXPORT plectora::SinkControl*
plectora_makesinkworker(std::shared_ptr<plectora::WorkerReport> report) {
    return new plectora::SinkWorker(std::move(report));
}
