/*
 * Builds patterns and settings, stores them as files in a scratch folder of the test's own, runs
 * plectora-render on them and reads the results back. SetUp() must have made the folder before any
 * member that uses path() is called; TearDown() deletes it with all its contents. rendered() joins
 * the pieces: it numbers the output, fixes the seed, runs the program and returns the bytes.
 */
#include "toolfixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdlib.h>

namespace plectora::testsupport {

Pattern allsteps(std::uint16_t note) {
    Pattern pattern;
    for (int k = 1; k <= stepcount; ++k) {
        pattern.step(k).note = note;
        pattern.step(k).level = levelon;
    }
    return pattern;
}

Pattern silentpattern() {
    Pattern pattern;
    defaultpattern(pattern);
    return pattern;
}

StoredSettings plainsettings() {
    StoredSettings settings;
    settings.tempo = 120;
    return settings;
}

std::vector<std::uint8_t> readbytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::int16_t> readsamples(const std::string& path) {
    const std::vector<std::uint8_t> bytes = readbytes(path);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    // Low byte first: 0x34, 0x12 gives 0x34 | 0x1200 = 0x1234. An odd last byte is dropped by the
    // division above.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

void ToolTest::SetUp() {
    std::string name = (std::filesystem::temp_directory_path() / "plectora-render-XXXXXX").string();
    // mkdtemp replaces the X's in place, so name holds the real folder only after this call.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
}

void ToolTest::TearDown() {
    std::filesystem::remove_all(folder_);
}

std::string ToolTest::writebytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // its path is returned.
    std::ofstream(path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path(name);
}

std::string ToolTest::writepattern(const std::string& name, const Pattern& pattern,
                                   const StoredSettings& settings) {
    // The settings travel inside the pattern's own steps, so they must be packed in before
    // encoding.
    const PatternBytes bytes = encodepattern(packsettings(pattern, settings));
    return writebytes(name, {bytes.begin(), bytes.end()});
}

std::vector<std::string> ToolTest::listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets two listings be compared.
    std::sort(names.begin(), names.end());
    return names;
}

ProgramRun ToolTest::render(const std::vector<std::string>& args, rlim_t fsizelimit) {
    return runprogram(PLECTORA_RENDER, args, fsizelimit);
}

std::vector<std::uint8_t> ToolTest::rendered(const std::string& patternfile,
                                             std::vector<std::string> args) {
    // A new number for each call keeps one render from overwriting another in the same test.
    const std::string output = path("out" + std::to_string(++outputs_) + ".raw");
    // Goes in front, so that a --seed among the caller's args comes later.
    args.insert(args.begin(), {"--seed", "7"});
    args.insert(args.end(), {patternfile, output});
    const ProgramRun run = render(args);
    // ASSERT_ needs a void function, so a failed run is recorded and the test goes on with
    // whatever bytes there are.
    EXPECT_EQ(run.exitcode, 0) << run.err;
    return readbytes(output);
}

} // namespace plectora::testsupport
