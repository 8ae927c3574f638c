/*
 * Builds a MIDI performance for the plugin host, works out the audio it should have produced and
 * finds the first frame where the two part. The constructor writes the pattern to a scratch
 * folder, so the hosted plugin and the reference renderer read the same path. frame turns a
 * musical place into a host frame, and sending and checking both rest on it. roll has to run
 * before firstwrong, which compares the output the host has gathered by then with bars rendered
 * once per chord and kept.
 */
#include "lv2/chordplayer.h"

#include "lv2/resample.h"
#include "pattern/chordmove.h"
#include "synth/samplefile.h"
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plectora::testsupport {

namespace {

// The low four bits of status are 0 in the callers here, which is MIDI channel 1. Messages keep
// the order of pitches, and an empty list gives no messages.
std::vector<Message> notes(const std::vector<int>& pitches, std::uint8_t status,
                           std::uint8_t velocity) {
    std::vector<Message> messages;
    for (const int pitch : pitches)
        messages.push_back({status, static_cast<std::uint8_t>(pitch), velocity});
    return messages;
}

} // namespace

std::vector<Message> press(const std::vector<int>& pitches) {
    return notes(pitches, 0x90, 100);
}
std::vector<Message> release(const std::vector<int>& pitches) {
    return notes(pitches, 0x80, 0);
}
std::vector<Message> silence(const std::vector<int>& pitches) {
    return notes(pitches, 0x90, 0);
}

// Members are initialised in the order the class declares them: folder must come before path,
// which is written into it.
ChordPlayer::ChordPlayer(const PatternCase& pattern, double rate, WorkerMode mode,
                         const std::optional<std::string>& key)
    : path(writecase(folder, pattern)), bpm(pattern.settings.tempo), rate(rate), key(key),
      host(rate, mode), loop_(steptimes(pattern.settings.tempo, pattern.settings.shuffle, true)) {
    if (key) {
        const std::optional<Key> own = keynamed(*key);
        // An unknown name throws before the test can run with a key the plugin was never set to.
        if (!own) throw std::invalid_argument("no key " + *key);
        // 0 is Auto, then the keys by their index from 1.
        host.setcontrol(protocol::Port::key, static_cast<float>(keyindex(*own) + 1));
    }
}

// Boundaries are counted at samplerate and scaled to the host's rate. At twice samplerate, a step
// 5000 samples into the bar begins 10000 frames after the bar line.
std::int64_t ChordPlayer::frame(const Place& place) const {
    const auto step = static_cast<std::size_t>(place.step - 1);
    // The bar's samples begin at the loop's first boundary, which a shuffle puts after 0.
    const std::int64_t instep =
        step == 0 ? 0
                  : std::llround(static_cast<double>(loop_[step] - loop_[0]) * rate / samplerate);
    return downbeat + barline(place.bar, bpm, rate) + instep + place.offset;
}

// Searches upwards from bar 0, so a frame before the downbeat comes out as bar 0 step 1 with a
// negative remainder.
std::string ChordPlayer::where(std::int64_t at) const {
    int bar = 0;
    while (frame({bar + 1, 1}) <= at)
        ++bar;
    int step = 1;
    // The last step has no next one to test in its bar, so it takes everything up to the bar line.
    while (step < stepcount && frame({bar, step + 1}) <= at)
        ++step;
    return "bar " + std::to_string(bar) + " step " + std::to_string(step) + " + " +
           std::to_string(at - frame({bar, step}));
}

void ChordPlayer::send(const std::vector<Message>& messages, std::uint32_t offset) {
    for (const Message& m : messages)
        host.midi(m[0], m[1], m[2], offset);
}

void ChordPlayer::roll(const std::vector<Send>& sends, int bars, std::uint32_t block) {
    startrolling(host, path, static_cast<float>(bpm), block);
    const std::int64_t end = frame({bars, 1});
    // Only whole blocks are run, so the output may go past end by up to a block less one frame.
    for (std::int64_t done = rollsat; done < end; done += block) {
        for (const Send& send : sends) {
            const std::int64_t at = frame(send.at);
            // The range is half open, so a place on a block's edge belongs to the later block
            // alone. With block 256 and done 512, frame 600 is sent at offset 88 and frame 768
            // waits for the next block.
            if (at < done || at >= done + block) continue;
            if (send.control) host.setcontrol(send.control->first, send.control->second);
            this->send(send.messages, static_cast<std::uint32_t>(at - done));
        }
        host.run(block);
    }
}

// The cache knows a bar by its chord alone, so path, key, bpm and rate must stay as they are after
// the first call. References stay valid as bars are added, since a std::map never moves its
// elements.
const std::vector<float>& ChordPlayer::barframes(const std::string& chord) {
    const auto found = bars_.find(chord);
    if (found != bars_.end()) return found->second;
    std::vector<std::string> options;
    if (!chord.empty()) options = {"--chord", chord};
    if (key) options.insert(options.end(), {"--key", *key});
    const RenderedPattern rendered = renderpattern(path, pluginseed, options);
    // The plugin converts its bar with a beat more rung on: as long an input here, so that
    // the conversion sees the same samples up to the bar's end and beyond.
    const auto beat = static_cast<std::size_t>(std::ceil(60.0 * samplerate / bpm));
    const auto length =
        static_cast<std::size_t>(barline(1, bpm, samplerate)) + (rate == samplerate ? 0 : beat);
    return bars_[chord] = lv2::hostframes(expectedbar(rendered, length), rate);
}

// A bar that ends at or before from gives an empty expectation, which cannot differ.
std::int64_t ChordPlayer::firstwrong(const std::vector<Heard>& heard, int bars, std::int64_t from) {
    for (int k = 0; k < bars; ++k) {
        const std::int64_t start = std::max(from, frame({k, 1}));
        const std::int64_t end = frame({k + 1, 1});
        // The bar as heard: each chord's frames from its place to the next one's.
        std::vector<float> expected;
        for (std::int64_t at = start; at < end; ++at) {
            std::string chord;
            // The last entry that has begun wins, so heard must be in order of place. Before the
            // first entry the chord stays "".
            for (const Heard& h : heard)
                if (frame(h.from) <= at) chord = h.chord;
            const std::vector<float>& bar = barframes(chord);
            // Indexed from the bar line and not from start: a chord that takes effect at step 5 is
            // expected from its own step 5.
            expected.push_back(bar.at(static_cast<std::size_t>(at - frame({k, 1}))));
        }
        if (const std::int64_t at = firstdifference(host.output(), start, expected); at >= 0)
            return at;
    }
    return -1;
}

std::int64_t firstdifference(const std::vector<float>& output, std::int64_t from,
                             const std::vector<float>& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto at = static_cast<std::size_t>(from) + i;
        // Output that ends too early counts as a difference at its end. Samples must match
        // exactly, with no tolerance.
        if (at >= output.size() || output[at] != expected[i]) return static_cast<std::int64_t>(at);
    }
    return -1;
}

} // namespace plectora::testsupport
