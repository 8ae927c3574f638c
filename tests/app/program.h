#pragma once
// A program run as the host starts it, in a temporary folder that is removed afterwards.
#include "app/programflow.h"
#include "editor/editing.h"
#include "pattern/patternfile.h"
#include "pattern/patternsettings.h"
#include "support/fakeshell.h"
#include "support/testsupport.h"
#include "synth/steptiming.h"
#include "view/shell.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace plectora {

inline std::vector<std::uint8_t> filebytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writebytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A pattern file that holds the records exactly as given, setting words included.
inline void writepattern(const std::string& path, const Pattern& records) {
    const PatternBytes bytes = encodepattern(records);
    writebytes(path, {bytes.begin(), bytes.end()});
}

// The records of a current file that holds the default pattern at tempo 120.
inline Pattern currentrecords() {
    Pattern p;
    defaultpattern(p);
    p.step(1).setting = 120;
    p.step(5).setting = currentfileversion;
    return p;
}

constexpr std::uint64_t fixedseed() {
    return 12345;
}

struct Program {
    testsupport::ScratchFolder dir;
    FakeShell shell;
    MainModel m{shell};
    std::string samplefile = dir.path("bar.raw");
    std::string patternfile = dir.path("bar.pat");

    Program() { m.renderer.seedclock = fixedseed; }

    void start(const std::vector<std::string>& args) {
        runhandler(shell, [&] { initall(m, args); });
    }
    void starthost(const std::string& version = "1") {
        start({version, "0", samplefile, patternfile});
    }
    void render() {
        runhandler(shell, [&] { rendergo(m); });
    }
    // The size the sample file has once the current settings are rendered.
    std::size_t samplebytes() const {
        const auto b = steptimes(m.settings.tempo, m.settings.shuffle, m.settings.loopmode);
        return 2 * rendersamplecount(b, m.pattern);
    }
};

// Two playing steps and every setting away from its default.
inline void editeverysetting(Program& p) {
    p.m.pattern.step(1) = {0, 48, levelon, 0, 4, 0};
    p.m.pattern.step(7) = {1, 60, levelon, 0, 12, 9};
    p.m.view.speedtext = "140";
    p.m.view.shuffletext = "30";
    p.m.view.globaldampbar = 11;
    p.m.settings.advancemode = advancemodes::eachstep;
    changestringtype(p.m);
}

// The settings as the window shows them.
struct ShownSettings {
    std::string speedtext;
    std::string shuffletext;
    int globaldampbar;
    bool loopmode;
    bool nylon;
    std::int32_t advancemode;
    bool operator==(const ShownSettings&) const = default;
};

inline ShownSettings shownsettings(const MainModel& m) {
    return {m.view.speedtext,    m.view.shuffletext, m.view.globaldampbar,
            m.settings.loopmode, m.settings.nylon,   m.settings.advancemode};
}

inline void PrintTo(const ShownSettings& s, std::ostream* os) {
    *os << "tempo \"" << s.speedtext << "\" shuffle \"" << s.shuffletext << "\" damp "
        << s.globaldampbar << (s.loopmode ? " loop" : " decay") << (s.nylon ? " nylon" : " steel")
        << " advance " << s.advancemode;
}

inline ShellRecord quit() {
    return {ShellEvent::quit, ""};
}
inline ShellRecord error(const std::string& text) {
    return {ShellEvent::error, text};
}
inline ShellRecord message(const std::string& text) {
    return {ShellEvent::message, text};
}

} // namespace plectora
