/*
 * Checks the bytes RawSampleFile puts on disk and what is left when writing fails or is abandoned.
 * A file is opened by the constructor, takes blocks through write and replaces its target only at
 * commit, so the tests look at the target after each way of ending. The full-disk tests mount a
 * tiny tmpfs in a child process and bring the outcome back as a string, which the parent compares
 * or turns into a skip.
 */
#include "synth/samplefile.h"

#include "support/casename.h"
#include "support/testsupport.h"
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <vector>

namespace plectora {
namespace {

using testsupport::failureof;
using testsupport::readtext;
using testsupport::ScratchFolder;
using testsupport::writetext;

std::string littleendian(const std::vector<std::int16_t>& samples) {
    std::string bytes;
    for (const std::int16_t s : samples) {
        // Made unsigned first, so that the shift brings in no sign bits: -2 becomes 0xfffe and
        // gives fe, then ff.
        const auto bits = static_cast<std::uint16_t>(s);
        bytes += static_cast<char>(bits & 0xff);
        bytes += static_cast<char>(bits >> 8);
    }
    return bytes;
}

// A run of samples that touches both signs and every byte value.
std::vector<std::int16_t> ramp(std::size_t count) {
    // The product wraps to 16 bits: index 5 gives 39595, stored as -25941. As 7919 is odd, 65536
    // samples in a row all differ, so a block lost, doubled or moved shows.
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(i * 7919);
    return samples;
}

// The last chunk is cut to what remains: 100000 samples by 4097 end with one of 1672. A chunk of 0
// would never finish.
void writeall(RawSampleFile& file, const std::vector<std::int16_t>& samples, std::size_t chunk) {
    for (std::size_t at = 0; at < samples.size(); at += chunk)
        file.write(samples.data() + at, std::min(chunk, samples.size() - at));
}

TEST(RawSampleFile, WritesSignedLittleEndianPairs) {
    ScratchFolder folder;
    RawSampleFile file(folder.path("out.raw"));
    const std::vector<std::int16_t> samples{1, -2, 0x1234, -32768, 32767};
    file.write(samples.data(), samples.size());
    file.commit();
    // The length is given because the string holds zero bytes; without it the text would end after
    // the first byte.
    EXPECT_EQ(readtext(folder.path("out.raw")),
              std::string("\x01\x00\xfe\xff\x34\x12\x00\x80\xff\x7f", 10));
}

TEST(RawSampleFile, KeepsOrderAcrossBlocks) {
    // Chunks that do not divide the block, so that writes straddle its end.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{4097}, std::size_t{100000}}) {
        ScratchFolder folder;
        const std::vector<std::int16_t> samples = ramp(100000);
        RawSampleFile file(folder.path("out.raw"));
        writeall(file, samples, chunk);
        file.commit();
        EXPECT_EQ(readtext(folder.path("out.raw")), littleendian(samples)) << "chunk " << chunk;
    }
}

struct FullCase {
    const char* name;
    std::size_t samples;
    bool failsatwrite; // else at commit, when the last block goes out
};

class RawSampleFileDiskFull : public ::testing::TestWithParam<FullCase> {};

// On a disk with no room left: a file system of one page, filled, in a child of its own.
TEST_P(RawSampleFileDiskFull, ReportsDiskFull) {
    const FullCase c = GetParam();
    ScratchFolder folder;
    const std::string result = testsupport::inchild([&] {
        if (!testsupport::privatemounts() ||
            ::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=4k,mode=0777") != 0)
            return testsupport::unavailable;
        writetext(folder.path("filler"), std::string(4096, 'f'));
        RawSampleFile file(folder.path("out.raw"));
        const std::vector<std::int16_t> samples = ramp(c.samples);
        // The messages of write and commit stand on either side of the bar, so the result also
        // tells which call failed. Commit is tried only after a write that succeeded.
        const std::string atwrite = failureof([&] { file.write(samples.data(), samples.size()); });
        return atwrite + "|" + (atwrite.empty() ? failureof([&] { file.commit(); }) : "");
    });
    if (result == testsupport::unavailable) GTEST_SKIP() << "needs root to mount a full disk";
    EXPECT_EQ(result, c.failsatwrite ? "Disk full|" : "|Disk full");
}

INSTANTIATE_TEST_SUITE_P(Sizes, RawSampleFileDiskFull,
                         ::testing::Values(FullCase{"AtCommit", 10, false},
                                           FullCase{"AtWrite", 100000, true}),
                         testsupport::CaseName());

// The constructor itself must fail, before any sample is written.
TEST(RawSampleFile, MissingFolderIsAnInvalidFilename) {
    ScratchFolder folder;
    EXPECT_EQ(failureof([&] { RawSampleFile file(folder.path("missing/out.raw")); }),
              "Invalid filename");
}

TEST(RawSampleFile, UncommittedFileLeavesTheTarget) {
    ScratchFolder folder;
    writetext(folder.path("out.raw"), "old");
    {
        RawSampleFile file(folder.path("out.raw"));
        writeall(file, ramp(100000), 100000);
    }
    EXPECT_EQ(readtext(folder.path("out.raw")), "old");
    // The target is the only name left, so the abandoned samples leave no second file in the
    // folder.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.raw"});
}

TEST(RawSampleFile, FullDiskLeavesTheTarget) {
    ScratchFolder folder;
    const std::string target = folder.path("out.raw");
    const std::string result = testsupport::inchild([&] {
        if (!testsupport::privatemounts() ||
            ::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
            return testsupport::unavailable;
        }
        writetext(target, "old");
        // The samples need 200000 bytes and the disk has 65536. The file object is gone when this
        // returns, so the target is read after its cleanup, and in the child, where the small disk
        // is mounted.
        const std::string message = failureof([&] {
            RawSampleFile file(target);
            writeall(file, ramp(100000), 4096);
            file.commit();
        });
        return message + "; " + readtext(target);
    });
    if (result == testsupport::unavailable) GTEST_SKIP() << "needs root for a small disk";
    EXPECT_EQ(result, "Disk full; old");
}

} // namespace
} // namespace plectora
