/*
 * Renders a loaded bar to 16-bit samples and encodes them as a complete sound file in memory. The
 * samples are gathered first, then handed to libsndfile in one write, and its callbacks put the
 * bytes into a growing vector that becomes the result. Raw output goes round libsndfile: its
 * collector appends each block of samples as little-endian bytes.
 */
#include "encoding/soundencoding.h"

#include "encoding/sndfilelibrary.h"
#include "synth/renderbar.h"
#include "synth/samplefile.h"
#include "synth/steptiming.h"
#include "synth/vectorsink.h"
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace plectora {

namespace {

// Room for the headers that libsndfile writes around the samples.
constexpr std::size_t headroom = 4096;

// A growing file in memory for libsndfile's virtual I/O.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    sf_count_t position = 0;
};

MemoryFile& memory(void* user) {
    return *static_cast<MemoryFile*>(user);
}

SF_VIRTUAL_IO memoryio() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t {
        return static_cast<sf_count_t>(memory(user).bytes.size());
    };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        MemoryFile& m = memory(user);
        const sf_count_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? m.position
                                                     : static_cast<sf_count_t>(m.bytes.size());
        // A target before the start is refused and the position kept. One past the end is
        // accepted; the next write then fills the gap with zeros.
        if (base + offset < 0) return -1;
        m.position = base + offset;
        return m.position;
    };
    io.read = [](void* ptr, sf_count_t count, void* user) -> sf_count_t {
        MemoryFile& m = memory(user);
        const auto size = static_cast<sf_count_t>(m.bytes.size());
        // Cuts the count to what is left: with 100 bytes and the position at 90, a read of 20
        // gives 10. Past the end the difference is negative and becomes 0.
        const sf_count_t n = std::clamp<sf_count_t>(size - m.position, 0, count);
        std::memcpy(ptr, m.bytes.data() + m.position, static_cast<std::size_t>(n));
        m.position += n;
        return n;
    };
    io.write = [](const void* ptr, sf_count_t count, void* user) -> sf_count_t {
        MemoryFile& m = memory(user);
        const auto end = static_cast<std::size_t>(m.position + count);
        // Grows only when the write passes the end, so going back to rewrite a header leaves the
        // length and the samples after it alone.
        if (end > m.bytes.size()) m.bytes.resize(end);
        std::memcpy(m.bytes.data() + m.position, ptr, static_cast<std::size_t>(count));
        m.position += count;
        return count;
    };
    io.tell = [](void* user) -> sf_count_t { return memory(user).position; };
    return io;
}

// The switch names every format, so that the compiler reports one left out.
int sndfileformat(OutputFormat format) {
    switch (format) {
    case OutputFormat::wav:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case OutputFormat::flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case OutputFormat::aiff:
        return SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    case OutputFormat::raw:
    case OutputFormat::midi:
        break;
    }
    throw std::invalid_argument("not a sound format");
}

} // namespace

void RawCollector::write(const std::int16_t* samples, std::size_t count) {
    const std::size_t used = bytes_.size();
    // Two bytes a sample: 3 samples after 10 bytes make 16, and the new ones start at offset 10.
    bytes_.resize(used + 2 * count);
    littleendiansamples(samples, count, bytes_.data() + used);
}

std::vector<std::uint8_t> encodesound(const std::vector<std::int16_t>& samples,
                                      OutputFormat format) {
    SF_INFO info{};
    info.samplerate = samplerate;
    info.channels = 1;
    // Throws for raw and midi before the library is loaded.
    info.format = sndfileformat(format);
    const SndfileLibrary sndfile;
    MemoryFile file;
    file.bytes.reserve(2 * samples.size() + headroom);
    SF_VIRTUAL_IO io = memoryio();
    SNDFILE* sound = sndfile.open_virtual(&io, SFM_WRITE, &info, &file);
    // A failed open gives no handle to ask, so the error is read with a null one.
    if (!sound) throw std::runtime_error(sndfile.strerror(nullptr));
    const auto count = static_cast<sf_count_t>(samples.size());
    const bool written = sndfile.write_short(sound, samples.data(), count) == count;
    // Copied now, since closing frees the handle that the text is asked from.
    const std::string message = written ? "" : sndfile.strerror(sound);
    // The close runs whether or not the write succeeded, but its own error is reported only after
    // a full write; otherwise the earlier message is the one thrown.
    if (sndfile.close(sound) != SF_ERR_NO_ERROR && written)
        throw std::runtime_error("libsndfile could not finish the file");
    if (!written) throw std::runtime_error(message);
    // A member of a local is not moved by itself on return: without the move the whole file would
    // be copied.
    return std::move(file.bytes);
}

std::vector<std::uint8_t> rendersound(const LoadedBar& bar, const SampleBuffer& pluckbuf,
                                      OutputFormat format) {
    const BarSettings settings = barsettings(bar.settings);
    // Every sample in memory first, so that the encoder knows the length before the first byte.
    std::vector<std::int16_t> samples;
    // The count is worked out from the same settings and pattern, to spare the vector from growing
    // during the render.
    samples.reserve(rendersamplecount(
        steptimes(settings.tempo, settings.shuffle, settings.loopmode), bar.pattern));
    VectorSink sink(samples);
    renderloaded(bar, pluckbuf, sink);
    return encodesound(samples, format);
}

} // namespace plectora
