/*
 * Keeps a pattern's bytes, its file path and the excitation burst, and renders bars and single
 * notes with them. setpath and refresh load the bytes from the file, while restore and setbytes
 * put in ones given by the caller. render uses the bytes held; renderchord and rendernote take
 * theirs as an argument. Every method but the constructor and the two ending in locked takes
 * mutex_ itself, so those two must be called with it held.
 */
#include "lv2/patternsource.h"

#include "fileio/fileerror.h"
#include "fileio/readfile.h"
#include "lv2/resample.h"
#include "synth/audition.h"
#include "synth/excitation.h"
#include "synth/random.h"
#include "synth/samplefile.h"
#include <algorithm>
#include <exception>

namespace plectora::lv2 {

namespace {

SampleBuffer burst(std::uint64_t seed) {
    Random random(seed);
    return drawexcitation(random);
}

} // namespace

PatternSource::PatternSource() : pluckbuf_(burst(pluginseed)) {}

ReadResult PatternSource::readlocked() {
    std::vector<std::uint8_t> read;
    try {
        read = readfile(state_.path, patternfilesize);
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
    // Like a failed read, a short file returns before lastread_ or the bytes held are touched, so
    // the previous pattern stays in use.
    if (read.size() < patternfilesize) return {false, FileError::readbeyondend().what()};
    PatternBytes bytes{};
    std::copy(read.begin(), read.end(), bytes.begin());
    // Compared with the last read, not with the bytes held: after setbytes, a refresh of an
    // unchanged file leaves the set bytes alone, and only a changed file replaces them.
    if (lastread_ == bytes) return {};
    lastread_ = bytes;
    // The file now matches what is already held, so the version doesn't move.
    if (state_.bytes == bytes) return {};
    state_.bytes = bytes;
    ++fileversion_;
    return {true, {}};
}

ReadResult PatternSource::setpath(const std::string& path) {
    const std::lock_guard lock(mutex_);
    state_.path = path;
    // Without this, choosing the same file again after setbytes would count as unchanged and not
    // load it.
    lastread_.reset();
    return readlocked();
}

ReadResult PatternSource::refresh() {
    const std::lock_guard lock(mutex_);
    if (state_.path.empty()) return {};
    return readlocked();
}

void PatternSource::restore(const SourceState& state) {
    const std::lock_guard lock(mutex_);
    // Must come before state_ is overwritten, as it compares the old seed with the new.
    if (state.seed != state_.seed) pluckbuf_ = burst(state.seed);
    state_ = state;
    lastread_.reset();
}

void PatternSource::setbytes(const PatternBytes& bytes) {
    const std::lock_guard lock(mutex_);
    state_.bytes = bytes;
}

SourceState PatternSource::state() const {
    const std::lock_guard lock(mutex_);
    return state_;
}

std::optional<PatternBytes> PatternSource::lastfilebytes() const {
    const std::lock_guard lock(mutex_);
    return lastread_;
}

std::optional<HostBar> PatternSource::render(const BarRequest& request, double rate) const {
    const std::lock_guard lock(mutex_);
    if (!state_.bytes) return std::nullopt;
    HostBar bar = renderlocked(*state_.bytes, request, rate, std::nullopt);
    bar.fileversion = fileversion_;
    return bar;
}

HostBar PatternSource::renderchord(const PatternBytes& bytes, const BarRequest& request,
                                   const Key& chord, double rate) const {
    const std::lock_guard lock(mutex_);
    // Only render stamps fileversion_ on its bar; these bytes are the caller's and need not be the
    // ones held.
    return renderlocked(bytes, request, rate, chord);
}

HostBar PatternSource::renderlocked(const PatternBytes& bytes, const BarRequest& request,
                                    double rate, const std::optional<Key>& chord) const {
    const Pattern pattern = loadedpattern(bytes);
    HostBar bar =
        renderhostbar(loadbar(pattern, storedsettings(pattern)), pluckbuf_, request, rate, chord);
    bar.bytes = bytes;
    return bar;
}

std::vector<float> PatternSource::rendernote(const PatternBytes& bytes, int k, double rate) {
    const std::lock_guard lock(mutex_);
    const Pattern pattern = loadedpattern(bytes);
    const LoadedBar bar = loadbar(pattern, storedsettings(pattern));
    // The qualified name is needed: a plain rendernote would find this member function instead.
    const std::vector<std::int16_t> samples =
        plectora::rendernote(barsettings(bar.settings), bar.pattern, k, pluckbuf_, notestring_);
    return hostframes(samples, rate);
}

} // namespace plectora::lv2
