#pragma once
// Listening inside a host: "Play bar" asks the plugin to audition the bar (it does while the
// host is stopped, as for a note-on), a note entered is previewed by the plugin, and the step
// lit is the one the plugin reports. What the window renders for a sound card is not used:
// the plugin plays what it was sent.
#include "lv2ui/editorprotocol.h"
#include "synth/playback.h"
#include <functional>

namespace plectora {

class HostPlayback : public Playback {
public:
    // preview sends the note just entered to the plugin, which plays it while stopped.
    HostPlayback(int fd, std::function<void()> preview) : fd_(fd), preview_(std::move(preview)) {}

    void playbar(std::shared_ptr<const AuditionBar>) override { audition(true); }
    void nextbar(std::shared_ptr<const AuditionBar>) override {}
    void playnote(std::shared_ptr<const std::vector<std::int16_t>>) override { preview_(); }
    void stop() override { audition(false); }
    PlaybackStatus poll() override { return {playing_, step_, PlaybackFailure::none}; }

    // The step the plugin reported, 0 while nothing plays.
    void setstep(int step) { step_ = step; }

private:
    void audition(bool on) {
        const std::uint8_t flag = on ? 1 : 0;
        editorlink::send(fd_, editorlink::Kind::audition, &flag, 1);
        playing_ = on;
    }

    int fd_;
    std::function<void()> preview_;
    bool playing_ = false;
    int step_ = 0;
};

} // namespace plectora
