// plectora-jack-roll: a JACK client for the plugin's test in jalv. It is the timebase master
// (4/4, 120 bpm, then from a bar line on another tempo), rolls the transport from frame 0,
// records the port it is connected to and writes the frames as raw 32-bit floats. It prints
// the wall-clock time (seconds since the epoch) of frame 0, for tests that act meanwhile.
// Usage: plectora-jack-roll SERVER SOURCE_PORT OUTPUT FRAMES CHANGE_FRAME CHANGE_BPM
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <jack/jack.h>
#include <jack/transport.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Roll {
    jack_client_t* client = nullptr;
    jack_port_t* input = nullptr;
    std::vector<float> recorded;
    std::atomic<jack_nframes_t> filled{0};
    double rate = 44100.0;
    jack_nframes_t changeframe = 0;
    double changebpm = 120.0;
};

constexpr double firstbpm = 120.0;
constexpr double ticksperbeat = 1920.0;

// Bar, beat and tick of frame, from a tempo map of two tempos.
void timebase(jack_transport_state_t, jack_nframes_t, jack_position_t* pos, int, void* arg) {
    const auto& roll = *static_cast<Roll*>(arg);
    const double perbeat1 = 60.0 * roll.rate / firstbpm;
    double beats = 0.0;
    double bpm = firstbpm;
    if (pos->frame < roll.changeframe) {
        beats = pos->frame / perbeat1;
    } else {
        bpm = roll.changebpm;
        beats = roll.changeframe / perbeat1 +
                (pos->frame - roll.changeframe) * bpm / (60.0 * roll.rate);
    }
    const auto wholebeats = static_cast<long>(beats);
    pos->valid = JackPositionBBT;
    pos->beats_per_bar = 4.0f;
    pos->beat_type = 4.0f;
    pos->ticks_per_beat = ticksperbeat;
    pos->beats_per_minute = bpm;
    pos->bar = static_cast<int32_t>(wholebeats / 4 + 1);
    pos->beat = static_cast<int32_t>(wholebeats % 4 + 1);
    pos->tick = static_cast<int32_t>((beats - static_cast<double>(wholebeats)) * ticksperbeat);
    pos->bar_start_tick = 0.0;
}

int process(jack_nframes_t frames, void* arg) {
    auto& roll = *static_cast<Roll*>(arg);
    jack_position_t pos;
    if (jack_transport_query(roll.client, &pos) != JackTransportRolling) return 0;
    const auto* in = static_cast<const float*>(jack_port_get_buffer(roll.input, frames));
    jack_nframes_t end = pos.frame;
    for (jack_nframes_t i = 0; i < frames && pos.frame + i < roll.recorded.size(); ++i) {
        roll.recorded[pos.frame + i] = in[i];
        end = pos.frame + i + 1;
    }
    if (end > roll.filled) roll.filled = end;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s SERVER SOURCE_PORT OUTPUT FRAMES CHANGE_FRAME BPM\n",
                     argv[0]);
        return 2;
    }
    Roll roll;
    roll.recorded.assign(std::strtoul(argv[4], nullptr, 10), 0.0f);
    roll.changeframe = static_cast<jack_nframes_t>(std::strtoul(argv[5], nullptr, 10));
    roll.changebpm = std::strtod(argv[6], nullptr);

    // A client's socket is named after the client alone, whatever its server: this process's
    // own name, so that parallel runs on other servers never meet.
    const std::string name = "plectora-roll-" + std::to_string(getpid());
    jack_status_t status;
    jack_client_t* client = nullptr;
    for (int attempt = 0; attempt < 50 && !client; ++attempt) {
        client = jack_client_open(name.c_str(),
                                  static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                  &status, argv[1]);
        if (!client) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!client) {
        std::fprintf(stderr, "no JACK server %s\n", argv[1]);
        return 1;
    }
    roll.client = client;
    roll.rate = jack_get_sample_rate(client);
    roll.input = jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(
        client, [](jack_nframes_t n, void* arg) { return process(n, arg); }, &roll);
    jack_transport_stop(client);
    jack_transport_locate(client, 0);
    if (jack_set_timebase_callback(client, 0, timebase, &roll) != 0 || jack_activate(client) != 0) {
        std::fprintf(stderr, "cannot become timebase master\n");
        return 1;
    }
    bool connected = false;
    for (int attempt = 0; attempt < 100 && !connected; ++attempt) {
        connected = jack_connect(client, argv[2], jack_port_name(roll.input)) == 0;
        if (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!connected) {
        std::fprintf(stderr, "no port %s\n", argv[2]);
        return 1;
    }
    // Time for the plugin to read its pattern and render before the downbeat.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    jack_transport_start(client);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (roll.filled == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double sincestart = roll.filled / roll.rate;
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::printf("%.6f\n", now - sincestart);
    std::fflush(stdout);
    while (roll.filled < roll.recorded.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    jack_transport_stop(client);
    jack_deactivate(client);
    jack_client_close(client);
    if (roll.filled < roll.recorded.size()) {
        std::fprintf(stderr, "recorded %u of %zu frames\n", roll.filled.load(),
                     roll.recorded.size());
        return 1;
    }
    FILE* out = std::fopen(argv[3], "wb");
    if (!out ||
        std::fwrite(roll.recorded.data(), sizeof(float), roll.recorded.size(), out) !=
            roll.recorded.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
