#pragma once
// What the audio thread's sink worker offers. The worker lives in a module of its own, loaded
// on the first play, so that a program that never plays never loads the sound server's client
// library and the libraries it brings with it.
#include "audio/workerreport.h"
#include "synth/audition.h"
#include <cstdint>
#include <memory>

namespace plectora {

class SinkControl {
public:
    virtual ~SinkControl() = default;
    // Each request carries its serial, which the report names once it has been dealt with.
    virtual void play(std::uint32_t serial, std::shared_ptr<const AuditionBar> bar,
                      SinkPhase phase) = 0;
    virtual void queue(std::uint32_t serial, std::shared_ptr<const AuditionBar> bar) = 0;
    virtual void stop(std::uint32_t serial) = 0;
};

// The module's one entry point, called on the thread that the worker is to live on.
using MakeSinkWorker = SinkControl* (*)(std::shared_ptr<WorkerReport> report);
inline constexpr const char* makesinkworkername = "plectora_makesinkworker";

} // namespace plectora
