#pragma once
// The 128-byte pattern file: sixteen step records, settings packed into records 1 to 6.
#include "pattern/steprec.h"
#include <array>
#include <cstdint>
#include <string>

namespace plectora {

constexpr std::size_t patternfilesize = 128;
constexpr std::uint16_t currentfileversion = 1;

using PatternBytes = std::array<std::uint8_t, patternfilesize>;

// The file's bytes of a pattern, and back; readpatternfile reads through them.
PatternBytes encodepattern(const Pattern& pattern);
Pattern decodepattern(const PatternBytes& bytes);
// The pattern that a file of these 128 bytes loads as: a version 1.0 file has its note codes
// raised by 2, as readpatternfile does.
Pattern loadedpattern(const PatternBytes& bytes);

// The settings as the file carries them, before any validation.
struct StoredSettings {
    std::uint8_t material = 1;                  // record 1 hammer: non-zero nylon
    std::uint16_t tempo = 0;                    // record 1
    std::uint16_t shuffle = 0;                  // record 2
    std::uint16_t globaldamp = 0;               // record 3
    std::uint16_t outputtype = 0;               // record 4: 0 loop, else decay
    std::uint16_t version = currentfileversion; // record 5
    std::uint16_t advancemode = 0;              // record 6

    bool operator==(const StoredSettings&) const = default;
};

StoredSettings storedsettings(const Pattern& pattern);
// A copy of the pattern with the settings packed in; the pattern itself is left alone.
Pattern packsettings(const Pattern& pattern, const StoredSettings& settings);

// Every record: hammer 0, note firstfret, level 0, setting 0, damp 0; spare untouched.
void defaultpattern(Pattern& pattern);

enum class FileVersion { old10, current, newer };
FileVersion fileversion(std::uint16_t version);

// Reads the records of an existing pattern file into pattern, one record at a time (opened
// for reading only). On a failure throws FileError, leaving the records read so far in
// pattern ("Read beyond end of file" for a file shorter than 128 bytes). Bytes after the
// first 128 are ignored. A version 1.0 file has its note codes raised by 2.
// Returns the stored settings of the file.
StoredSettings readpatternfile(const std::string& path, Pattern& pattern);

// Writes the 128 bytes of pattern, packed with settings, atomically; throws FileError.
void writepatternfile(const std::string& path, const Pattern& pattern,
                      const StoredSettings& settings);

} // namespace plectora
