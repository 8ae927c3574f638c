/*
 * Converts a pattern to and from its 128-byte image, and moves that image to and from disk. The
 * settings travel inside the step records, so writing packs them into a copy before encoding.
 * Reading runs the other way: decode, raise old note codes, then pick the settings out. Both
 * directions share the same record layout, so a change to the encoder needs the matching change in
 * the decoder.
 */
#include "pattern/patternfile.h"

#include <algorithm>

#include "fileio/atomicfile.h"
#include "fileio/fileerror.h"
#include "fileio/readfile.h"
#include "pattern/notetable.h"

namespace plectora {

namespace {

constexpr std::size_t recordsize = sizeof(TStepRec);
using RecordBytes = std::array<std::uint8_t, recordsize>;

// Where step K's record starts in the file.
constexpr std::size_t recordoffset(int k) {
    // Steps count from 1: step 1 starts at byte 0 and step 16 at byte 120, which ends the image at
    // 128.
    return static_cast<std::size_t>(k - 1) * recordsize;
}

// Byte by byte, so that the file is little-endian on any machine.
RecordBytes encoderecord(const TStepRec& step) {
    return {step.hammer,
            static_cast<std::uint8_t>(step.note & 0xFF),
            static_cast<std::uint8_t>(step.note >> 8),
            step.level,
            static_cast<std::uint8_t>(step.setting & 0xFF),
            static_cast<std::uint8_t>(step.setting >> 8),
            static_cast<std::uint8_t>(step.damp),
            step.spare};
}

TStepRec decoderecord(const std::uint8_t* bytes) {
    TStepRec step;
    step.hammer = bytes[0];
    // The shift binds tighter than the or: bytes 0x27, 0x00 give 39.
    step.note = static_cast<std::uint16_t>(bytes[1] | bytes[2] << 8);
    step.level = bytes[3];
    step.setting = static_cast<std::uint16_t>(bytes[4] | bytes[5] << 8);
    step.damp = static_cast<std::int8_t>(bytes[6]);
    step.spare = bytes[7];
    return step;
}

// Version 1.0 numbered the fret positions from 37.
constexpr std::uint16_t oldcodeoffset = 2;

void raiseoldcodes(Pattern& pattern) {
    // The version is kept in record 5, so every record must be decoded before this test. The
    // version is not changed afterwards, so a second call would raise the codes again: 37 becomes
    // 39, then 41.
    if (fileversion(pattern.step(5).setting) != FileVersion::old10) return;
    for (int k = 1; k <= stepcount; ++k)
        pattern.step(k).note = static_cast<std::uint16_t>(pattern.step(k).note + oldcodeoffset);
}

} // namespace

PatternBytes encodepattern(const Pattern& pattern) {
    PatternBytes bytes{};
    for (int k = 1; k <= stepcount; ++k) {
        const RecordBytes record = encoderecord(pattern.step(k));
        std::copy(record.begin(), record.end(), bytes.begin() + recordoffset(k));
    }
    return bytes;
}

Pattern decodepattern(const PatternBytes& bytes) {
    Pattern pattern;
    for (int k = 1; k <= stepcount; ++k)
        pattern.step(k) = decoderecord(bytes.data() + recordoffset(k));
    return pattern;
}

Pattern loadedpattern(const PatternBytes& bytes) {
    Pattern pattern = decodepattern(bytes);
    raiseoldcodes(pattern);
    return pattern;
}

StoredSettings storedsettings(const Pattern& pattern) {
    return {pattern.step(1).hammer,  pattern.step(1).setting, pattern.step(2).setting,
            pattern.step(3).setting, pattern.step(4).setting, pattern.step(5).setting,
            pattern.step(6).setting};
}

Pattern packsettings(const Pattern& pattern, const StoredSettings& settings) {
    Pattern packed = pattern;
    // In the packed copy the material takes the place of step 1's hammer flag.
    packed.step(1).hammer = settings.material;
    packed.step(1).setting = settings.tempo;
    packed.step(2).setting = settings.shuffle;
    packed.step(3).setting = settings.globaldamp;
    packed.step(4).setting = settings.outputtype;
    packed.step(5).setting = settings.version;
    packed.step(6).setting = settings.advancemode;
    return packed;
}

void defaultpattern(Pattern& pattern) {
    for (int k = 1; k <= stepcount; ++k) {
        TStepRec& step = pattern.step(k);
        step.hammer = 0;
        step.note = firstfret;
        step.level = 0;
        step.setting = 0;
        step.damp = 0;
    }
}

FileVersion fileversion(std::uint16_t version) {
    // With the current version at 1, only 0 counts as old, and 2 or more is newer.
    if (version < currentfileversion) return FileVersion::old10;
    return version == currentfileversion ? FileVersion::current : FileVersion::newer;
}

StoredSettings readpatternfile(const std::string& path, Pattern& pattern) {
    InputFile file(path);
    // A record cut short keeps the rest of what it held, and the records after it stay.
    PatternBytes bytes = encodepattern(pattern);
    // Starts as a full record so that the loop is entered; the first short read ends it.
    std::size_t got = recordsize;
    for (int k = 1; k <= stepcount && got == recordsize; ++k)
        got = file.read(bytes.data() + recordoffset(k), recordsize);
    // Stored before the throw, so a short file still leaves its records with the caller. Of a
    // 20-byte file, steps 1 and 2 are replaced whole and step 3 up to its level. Codes are not
    // raised then, since that comes after the throw.
    pattern = decodepattern(bytes);
    if (got < recordsize) throw FileError::readbeyondend();
    raiseoldcodes(pattern);
    return storedsettings(pattern);
}

void writepatternfile(const std::string& path, const Pattern& pattern,
                      const StoredSettings& settings) {
    const PatternBytes bytes = encodepattern(packsettings(pattern, settings));
    AtomicFile file(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

} // namespace plectora
