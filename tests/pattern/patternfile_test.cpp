/*
 * Pins down the pattern file byte by byte, along with the ways in which reading and writing it
 * fail. The usual path writes unusualpattern with unusualsettings into a scratch folder, reads it
 * back and compares with packsettings, because the settings travel inside the step records and
 * stay there in the loaded pattern. Reading also converts: the notes of a version 0 file are
 * raised by 2, while versions 1 and 2 come through unchanged. Failures are compared as texts from
 * failureof, which is empty when nothing was thrown.
 */
#include "pattern/patternfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fileio/readfile.h"
#include "pattern/notetable.h"
#include "support/casename.h"
#include "support/testsupport.h"

namespace plectora {
namespace {

using testsupport::failureof;
using testsupport::ScratchFolder;

std::string bytestext(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A size of 0 gives an empty file; a size above bytes.size() would run past the end of the array.
void writebytes(const std::string& path, const PatternBytes& bytes, std::size_t size) {
    testsupport::writetext(path, std::string(bytes.begin(), bytes.begin() + size));
}

// Fields whose high byte, sign or mere presence a careless encoding would lose.
Pattern unusualpattern() {
    Pattern p;
    defaultpattern(p);
    p.step(1).hammer = 1; // a hammer-on in memory; the file holds the material instead
    p.step(2).note = 74;
    p.step(2).level = levelon;
    p.step(2).damp = 16;
    p.step(3).note = 0x1234;
    p.step(3).hammer = 1;
    p.step(9).setting = 0xABCD;
    p.step(10).damp = -1;
    p.step(16).spare = 0x5A;
    return p;
}

// Material 0 differs from step one's hammer of 1, so the byte shows which of them was stored. The
// other six values land in the setting words of steps 1 to 6, low byte first: tempo 303 is 0x012F
// and is stored as 2F 01.
const StoredSettings unusualsettings{0, 303, 65535, 16, 1, currentfileversion, 2};

TEST(PatternFile, KnownPatternHasThisLayout) {
    ScratchFolder folder;
    writepatternfile(folder.path("p"), unusualpattern(), unusualsettings);
    // Each row is one step of eight bytes: hammer, note (low byte, high byte), level, setting
    // (low, high), damp, spare. Step 3's note 0x1234 therefore appears as 34 12, and 16 rows make
    // 128 bytes.
    const std::uint8_t expected[patternfilesize] = {
        0x00, 0x27, 0x00, 0x00, 0x2F, 0x01, 0x00, 0x00, // material steel, tempo 303
        0x00, 0x4A, 0x00, 0x64, 0xFF, 0xFF, 0x10, 0x00, // shuffle 65535
        0x01, 0x34, 0x12, 0x00, 0x10, 0x00, 0x00, 0x00, // global damping 16
        0x00, 0x27, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // decay
        0x00, 0x27, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // version 1
        0x00, 0x27, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // checked steps
        0x00, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
        0x00, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
        0x00, 0x27, 0x00, 0x00, 0xCD, 0xAB, 0x00, 0x00, // a leftover setting word
        0x00, 0x27, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, // damp -1
        0x00, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
        0x00, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
        0x00, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
        0x00, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
        0x00, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
        0x00, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5A, // spare byte
    };
    EXPECT_EQ(bytestext(readfile(folder.path("p"), 1000)),
              std::string(std::begin(expected), std::end(expected)));
}

TEST(PatternFile, RoundTripRestoresAllButStepOnesHammer) {
    ScratchFolder folder;
    const Pattern original = unusualpattern();
    writepatternfile(folder.path("p"), original, unusualsettings);
    Pattern loaded;
    EXPECT_EQ(readpatternfile(folder.path("p"), loaded), unusualsettings);
    EXPECT_EQ(loaded, packsettings(original, unusualsettings));
    // Encoding alone leaves step one's hammer as it is; it is packsettings that puts the material
    // there.
    EXPECT_EQ(decodepattern(encodepattern(original)), original);
    EXPECT_EQ(original.step(1).hammer, 1) << "packing must leave the pattern alone";
    EXPECT_EQ(loaded.step(1).hammer, unusualsettings.material);
}

TEST(PatternFile, OldVersionRaisesEveryNoteCode) {
    ScratchFolder folder;
    Pattern old;
    defaultpattern(old);
    old.step(1).note = 37;
    old.step(1).level = levelon;
    old.step(2).note = 72;
    old.step(3).note = 0;
    // Notes are 16 bits wide and the raise wraps round: 65535 + 2 gives 1, with no clamping and no
    // error.
    old.step(4).note = 65535;
    StoredSettings settings = unusualsettings;
    settings.version = 0;
    writepatternfile(folder.path("p"), old, settings);
    Pattern loaded;
    // The returned version is still 0 after the conversion: it tells what the file held, not the
    // state of the notes now in loaded.
    EXPECT_EQ(readpatternfile(folder.path("p"), loaded).version, 0);
    EXPECT_EQ(loaded.step(1).note, 39);
    EXPECT_EQ(loaded.step(2).note, 74);
    EXPECT_EQ(loaded.step(3).note, 2);
    EXPECT_EQ(loaded.step(4).note, 1);
    // These steps have level 0 from defaultpattern, yet their notes are raised like the others,
    // from 39 to 41.
    for (int k = 5; k <= stepcount; ++k)
        EXPECT_EQ(loaded.step(k).note, firstfret + 2) << "silent step " << k;
}

TEST(PatternFile, NewerVersionIsReadUnchanged) {
    ScratchFolder folder;
    StoredSettings settings = unusualsettings;
    // One above the current version: no error, no conversion, and the number 2 is handed back as
    // it was stored.
    settings.version = 2;
    writepatternfile(folder.path("p"), unusualpattern(), settings);
    Pattern loaded;
    EXPECT_EQ(readpatternfile(folder.path("p"), loaded).version, 2);
    EXPECT_EQ(loaded, packsettings(unusualpattern(), settings));
}

TEST(PatternFile, BytesAfterTheFirst128AreIgnored) {
    ScratchFolder folder;
    const PatternBytes bytes = encodepattern(packsettings(unusualpattern(), unusualsettings));
    testsupport::writetext(folder.path("p"),
                           std::string(bytes.begin(), bytes.end()) + std::string(72, '\x7F'));
    Pattern loaded;
    readpatternfile(folder.path("p"), loaded);
    EXPECT_EQ(encodepattern(loaded), bytes);
}

// The parameter is the number of bytes left of a 128-byte file.
class ShortPatternFile : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ShortPatternFile, KeepsWhatWasReadAndFails) {
    ScratchFolder folder;
    // Version 1.0, so that a conversion after the failure would show.
    StoredSettings settings = unusualsettings;
    settings.version = 0;
    const PatternBytes file = encodepattern(packsettings(unusualpattern(), settings));
    const std::size_t size = GetParam();
    writebytes(folder.path("p"), file, size);
    Pattern loaded;
    // Puts 0xEE in every byte of each step (-18 is 0xEE as a signed byte), so that bytes the read
    // didn't reach can be told from those it stored.
    for (int k = 1; k <= stepcount; ++k)
        loaded.step(k) = {0xEE, 0xEEEE, 0xEE, 0xEEEE, -18, 0xEE};
    // The expected result is the filler with the first size bytes of the file laid over it: a
    // failed read keeps its partial data and doesn't restore the old pattern.
    PatternBytes expected = encodepattern(loaded);
    std::copy(file.begin(), file.begin() + size, expected.begin());
    EXPECT_EQ(failureof([&] { readpatternfile(folder.path("p"), loaded); }),
              "Read beyond end of file");
    EXPECT_EQ(encodepattern(loaded), expected);
}

// 3 stops after step one's note, 8 after a whole step, 100 four bytes into step 13, and 127 lacks
// only the last spare byte. At 100 and 127 the version word, bytes 36 and 37, has already been
// read.
INSTANTIATE_TEST_SUITE_P(Sizes, ShortPatternFile, ::testing::Values(0, 3, 8, 100, 127),
                         testsupport::CaseName());

TEST(PatternFile, ReadOnlyFileLoads) {
    ScratchFolder folder;
    writepatternfile(folder.path("p"), unusualpattern(), unusualsettings);
    ::chmod(folder.path("p").c_str(), 0444);
    // Root ignores the permission bits, so the immutable flag is tried as well; where it can't be
    // set, the test goes on with the mode alone.
    const bool immutable = testsupport::setimmutable(folder.path("p"), true);
    Pattern loaded;
    const std::string failure = failureof([&] { readpatternfile(folder.path("p"), loaded); });
    // Has to come before the folder is cleaned up, since an immutable file can't be deleted.
    // failureof has caught any exception by now, so this line is reached even if the read failed.
    if (immutable) testsupport::setimmutable(folder.path("p"), false);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(loaded, packsettings(unusualpattern(), unusualsettings));
}

TEST(PatternFile, MissingFileIsNotFound) {
    ScratchFolder folder;
    Pattern loaded;
    EXPECT_EQ(failureof([&] { readpatternfile(folder.path("none"), loaded); }), "File not found");
    // The failure comes before anything is stored, so the caller's pattern is untouched.
    EXPECT_EQ(loaded, Pattern{});
}

// A pipe that nobody writes or reads: neither way may wait for the other end.
// A pipe is no pattern file, to read or to write.
TEST(PatternFile, PipeWithNobodyOnTheOtherEndFailsAtOnce) {
    ScratchFolder folder;
    const std::string pipe = folder.path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe can block until the other end is opened, so both calls run in a child with a
    // time limit instead of hanging the whole test run.
    const std::string result = testsupport::inchildwithin(10, [&] {
        Pattern loaded;
        return failureof([&] { readpatternfile(pipe, loaded); }) + "; " +
               failureof([&] { writepatternfile(pipe, unusualpattern(), unusualsettings); });
    });
    EXPECT_EQ(result, "File access denied; File access denied");
}

TEST(PatternFile, WriteWithoutAUsablePathFails) {
    ScratchFolder folder;
    const Pattern p = unusualpattern();
    EXPECT_EQ(failureof([&] { writepatternfile("", p, unusualsettings); }), "Invalid filename");
    EXPECT_EQ(failureof([&] { writepatternfile(folder.path("none/p"), p, unusualsettings); }),
              "Invalid filename");
    // The failed writes leave nothing behind, and the missing folder isn't created.
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

TEST(DefaultPattern, SetsEveryStepButItsSpareByte) {
    Pattern p;
    // Every field starts off its default, and each spare byte holds its own step number, so a
    // spare byte that was cleared or moved would show.
    for (int k = 1; k <= stepcount; ++k)
        p.step(k) = {1, 70, levelon, 500, 9, static_cast<std::uint8_t>(k)};
    defaultpattern(p);
    for (int k = 1; k <= stepcount; ++k)
        EXPECT_EQ(p.step(k), (TStepRec{0, firstfret, 0, 0, 0, static_cast<std::uint8_t>(k)}));
}

TEST(FileVersionOf, OldCurrentAndNewer) {
    EXPECT_EQ(fileversion(0), FileVersion::old10);
    EXPECT_EQ(fileversion(1), FileVersion::current);
    EXPECT_EQ(fileversion(2), FileVersion::newer);
    // The largest 16-bit version counts as newer; taken as signed it would be -1 and fall below
    // the current one.
    EXPECT_EQ(fileversion(65535), FileVersion::newer);
}

} // namespace
} // namespace plectora
