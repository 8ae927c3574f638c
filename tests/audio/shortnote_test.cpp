// A note shorter than what the sound server buffers before it starts a stream is still played,
// every sample of it, and not held back for more that never comes.
#include "audio/audioplayer.h"
#include "synth/samplefile.h"
#include <QObject>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace plectora {
namespace {

using namespace std::chrono_literals;

TEST(ShortNote, IsHeardWhole) {
    const std::filesystem::path folder = testing::TempDir();
    const std::filesystem::path recording = folder / "shortnote.raw";
    const std::filesystem::path pidfile = folder / "shortnote.pid";
    const std::string record = "parec -d nullout.monitor --latency-msec=5 --format=s16le "
                               "--rate=44100 --channels=1 >'" +
                               recording.string() + "' & echo $! >'" + pidfile.string() + "'";
    ASSERT_EQ(std::system(record.c_str()), 0);
    std::this_thread::sleep_for(500ms);

    // 50 ms of one value, which nothing else plays.
    constexpr std::int16_t value = 12345;
    const auto note = std::make_shared<const std::vector<std::int16_t>>(samplerate / 20, value);
    AudioPlayer player;
    player.playnote(note);
    std::this_thread::sleep_for(1s);
    int pid = 0;
    std::ifstream(pidfile) >> pid;
    ASSERT_GT(pid, 0);
    kill(pid, SIGTERM);
    std::this_thread::sleep_for(100ms);

    std::ifstream in(recording, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::size_t heard = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + i, 2);
        if (sample == value) ++heard;
    }
    EXPECT_EQ(heard, note->size()) << "of the note's samples, in " << bytes.size() / 2;
}

} // namespace
} // namespace plectora
