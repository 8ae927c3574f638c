/*
 * Collects samples as little-endian bytes in one block, passing it to the file when more room is
 * needed and again at commit.
 */
#include "synth/samplefile.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace plectora {

namespace {

constexpr std::size_t blockbytes = 64 * 1024;

} // namespace

void littleendiansamples(const std::int16_t* samples, std::size_t count, std::uint8_t* out) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, samples, 2 * count);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const auto bits = static_cast<std::uint16_t>(samples[i]);
            out[2 * i] = static_cast<std::uint8_t>(bits & 0xff);
            out[2 * i + 1] = static_cast<std::uint8_t>(bits >> 8);
        }
    }
}

RawSampleFile::RawSampleFile(const std::string& path)
    : file_(path), block_(std::make_unique<std::uint8_t[]>(blockbytes)) {}

void RawSampleFile::write(const std::int16_t* samples, std::size_t count) {
    while (count > 0) {
        // A full block waits here for the next sample. 40000 samples into an empty block go as
        // 32768, a flush, then 7232 that stay buffered.
        if (used_ == blockbytes) flush();
        // used_ and the block size are both even, so after the flush check at least one whole
        // sample fits and the loop advances.
        const std::size_t n = std::min(count, (blockbytes - used_) / 2);
        littleendiansamples(samples, n, block_.get() + used_);
        used_ += 2 * n;
        samples += n;
        count -= n;
    }
}

void RawSampleFile::commit() {
    // The last, partly filled block is still only in memory and must be written before the file is
    // committed.
    flush();
    file_.commit();
}

void RawSampleFile::flush() {
    if (used_ > 0) {
        file_.write(block_.get(), used_);
        used_ = 0;
    }
}

} // namespace plectora
