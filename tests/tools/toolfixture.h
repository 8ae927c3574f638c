#pragma once
// A scratch folder with pattern files in it, and runs of plectora-render on them.
#include "pattern/notetable.h"
#include "pattern/patternfile.h"
#include "runprogram.h"
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace plectora::testsupport {

// Failing cases of the tables print as their labels.
template <class Case>
requires requires(const Case& c) {
    c.label;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

// Every step playing note, plucked, undamped.
Pattern allsteps(std::uint16_t note);
Pattern silentpattern();

// Tempo 120, no shuffle, loop, nylon, current version.
StoredSettings plainsettings();

std::vector<std::uint8_t> readbytes(const std::string& path);
std::vector<std::int16_t> readsamples(const std::string& path);

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    std::string writebytes(const std::string& name, const std::vector<std::uint8_t>& bytes);
    std::string writepattern(const std::string& name, const Pattern& pattern,
                             const StoredSettings& settings = plainsettings());
    // The names of the files in the scratch folder.
    std::vector<std::string> listing() const;

    static ProgramRun render(const std::vector<std::string>& args,
                             rlim_t fsizelimit = RLIM_INFINITY);
    // Renders with a fixed seed and returns the raw output file's bytes.
    std::vector<std::uint8_t> rendered(const std::string& patternfile,
                                       std::vector<std::string> args = {});

private:
    std::filesystem::path folder_;
    int outputs_ = 0;
};

} // namespace plectora::testsupport
