/*
 * Launches the program with different command lines and pattern files, then checks the shell's
 * events, the editor view and the model. Rejected parameters give a message and a quit before the
 * pattern file is read. An absent file, a folder or a pipe leaves the defaults without a word,
 * while a truncated file or a path that is too long gives one error and an editor that still
 * works. After a good load, the settings in the file replace both the defaults and the host's
 * tempo.
 */
#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "program.h"
#include "synth/excitation.h"

namespace plectora {
namespace {

// Steps 3 (C3, a hammer-on) and 9 (A2) play; settings words of a saved file.
Pattern savedrecords() {
    // Starts from valid records, so that only the fields named below differ from what the program
    // accepts.
    Pattern p = currentrecords();
    p.step(3) = {1, 48, levelon, 0, 5, 0};
    p.step(9) = {0, 44, levelon, 0, 0, 0};
    p.step(1).hammer = 0; // steel
    // The settings are spread over the steps: tempo in step 1, shuffle in 2, global damping in 3,
    // output type in 4, where 1 is decay, and advance mode in 6.
    p.step(1).setting = 90;
    p.step(2).setting = 20;
    p.step(3).setting = 7;
    p.step(4).setting = 1;
    p.step(6).setting = 2;
    return p;
}

TEST(Startup, WithoutPatternFileShowsTheDefaults) {
    Program p;
    p.starthost();
    EXPECT_TRUE(p.shell.events.empty());
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(p.m.pattern.step(k), (TStepRec{0, 39, 0, 0, 0, 0})) << k;
        EXPECT_EQ(p.m.view.label(k), "-") << k;
        EXPECT_EQ(p.m.view.block(k), BlockFill::lightgreen) << k;
    }
    EXPECT_EQ(shownsettings(p.m), (ShownSettings{"120", "0", 0, true, true, 0}));
    EXPECT_EQ(p.m.view.loopled, Lamp::lit);
    EXPECT_EQ(p.m.view.decayled, Lamp::dark);
    EXPECT_EQ(p.m.view.nylonled, Lamp::lit);
    EXPECT_EQ(p.m.view.steelled, Lamp::dark);
    EXPECT_EQ(p.m.view.hammerled, Lamp::dark);
    EXPECT_EQ(p.m.settings.currentstep, 1);
    // The cursor marks count from 0 and the steps from 1, so index 0 belongs to step 1.
    EXPECT_TRUE(p.m.view.cursorshown[0]);
    EXPECT_EQ(p.m.renderer.string.dampfactor, undamped);
}

TEST(Startup, DrawsTheExcitationFromTheClockSeed) {
    Program p;
    // Filled with something other than zero, so that the checks below prove start-up clears both
    // buffers.
    p.m.renderer.string.curbuf.fill(7);
    p.m.renderer.string.prevbuf.fill(7);
    p.starthost();
    Random expected(fixedseed());
    // Equal only if the excitation is the first thing drawn from the generator: an earlier draw
    // would shift the sequence.
    EXPECT_EQ(p.m.renderer.pluckbuf, drawexcitation(expected));
    EXPECT_EQ(p.m.renderer.string.curbuf, SampleBuffer{});
    EXPECT_EQ(p.m.renderer.string.prevbuf, SampleBuffer{});
}

TEST(Startup, RejectedParametersQuitAfterTheMessageAndTouchNoFile) {
    Program p;
    // A valid file, so the silent step 3 below shows that start-up stopped before reading it; a
    // load would have set its level.
    writepattern(p.patternfile, savedrecords());
    const auto before = filebytes(p.patternfile);
    p.start({"x", "0", p.samplefile, p.patternfile});
    EXPECT_EQ(p.shell.events, (std::vector{message("Invalid parameters passed by Tu!"), quit()}));
    EXPECT_EQ(p.m.pattern.step(3).level, 0) << "the pattern file was read";
    EXPECT_EQ(p.m.settings.currentstep, 1);
    EXPECT_FALSE(p.m.view.synctempoenabled);
    EXPECT_EQ(filebytes(p.patternfile), before);
    EXPECT_FALSE(std::filesystem::exists(p.samplefile));
}

TEST(Startup, RunsOnlyOnce) {
    Program p;
    p.start({"x"});
    p.start({"x"});
    // The first start gives the message and the quit. A second run would make four events.
    EXPECT_EQ(p.shell.events.size(), 2u);
}

TEST(Startup, PatternFileTempoReplacesTheHostTempo) {
    Program p;
    writepattern(p.patternfile, savedrecords());
    p.start({"2", "0", p.samplefile, p.patternfile, "140"});
    EXPECT_EQ(p.m.view.speedtext, "90");
    EXPECT_EQ(p.m.settings.tempo, 90);
    EXPECT_TRUE(p.m.view.synctempoenabled);
}

TEST(Startup, LoadedPatternIsShownWithTheCursorOnStepOne) {
    Program p;
    writepattern(p.patternfile, savedrecords());
    p.starthost();
    EXPECT_TRUE(p.shell.events.empty());
    // Grey marks a sounding step with a hammer-on, black one without; silent steps are light
    // green.
    EXPECT_EQ(p.m.view.block(3), BlockFill::grey);
    EXPECT_EQ(p.m.view.block(9), BlockFill::black);
    EXPECT_EQ(p.m.view.label(3), "C3");
    EXPECT_EQ(p.m.view.label(9), "A2");
    EXPECT_EQ(p.m.view.label(4), "-");
    EXPECT_EQ(p.m.pattern.step(3).damp, 5);
    EXPECT_EQ(shownsettings(p.m), (ShownSettings{"90", "20", 7, false, false, 2}));
    EXPECT_EQ(p.m.view.advledmark, Lamp::lit);
    EXPECT_EQ(p.m.settings.currentstep, 1);
}

TEST(Startup, FailedLoadIsReportedOnceAndLeavesAUsableEditor) {
    Program p;
    Pattern records = savedrecords();
    records.step(1).level = levelon;
    records.step(1).hammer = 1; // nylon, which step 1 must not take for a hammer-on
    PatternBytes bytes = encodepattern(records);
    // One byte short: the load fails at the very end, after steps 3 and 9 have been read.
    writebytes(p.patternfile, {bytes.begin(), bytes.end() - 1});
    p.starthost();
    EXPECT_EQ(p.shell.events, std::vector{error("Read beyond end of file.")});
    EXPECT_EQ(p.m.settings.currentstep, 1);
    EXPECT_TRUE(p.m.view.cursorshown[0]);
    // Black, not grey: the 1 stored in step 1 is the string material, and it is cleared from the
    // model even though the load failed.
    EXPECT_EQ(p.m.view.block(1), BlockFill::black);
    EXPECT_EQ(p.m.view.block(3), BlockFill::grey);
    EXPECT_EQ(p.m.pattern.step(1).hammer, 0);
    // the steps that were read show their pitches, as a load that succeeds shows them
    EXPECT_EQ(p.m.view.label(3), "C3");
    EXPECT_EQ(p.m.view.label(9), "A2");
    EXPECT_EQ(p.m.view.label(4), "-");
    // none of the settings the file carries was applied
    EXPECT_EQ(shownsettings(p.m), (ShownSettings{"120", "0", 0, true, true, 0}));
}

// A pipe is no pattern file: start-up neither waits for a writer nor reads it.
TEST(Startup, APipeIsNoPatternFile) {
    Program p;
    ASSERT_EQ(::mkfifo(p.patternfile.c_str(), 0600), 0);
    const std::string result = testsupport::inchildwithin(10, [&] {
        p.starthost();
        return std::to_string(p.shell.events.size()) + " boxes, step 1 note " +
               std::to_string(p.m.pattern.step(1).note);
    });
    EXPECT_EQ(result, "0 boxes, step 1 note 39");
}

// Folders nested deeper than a path may name, from the scratch folder, removed again.
class DeepFolder {
public:
    // Goes down one level at a time through descriptors, so no call is given the long path. Each
    // level adds 201 characters: with a PATH_MAX of 4096 and a base of 20, 20 levels make 4040 and
    // the loop goes on, 21 make 4241 and it ends.
    explicit DeepFolder(const std::string& base) : base_(base) {
        const std::string name(200, 'd');
        int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
        path_ = base;
        while (path_.size() <= PATH_MAX) {
            ::mkdirat(fd, name.c_str(), 0700);
            const int inner = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = inner;
            path_ += "/" + name;
            ++depth_;
        }
        // The deepest descriptor stays open until the destructor, as the file there can be reached
        // only relative to it.
        folder_ = fd;
    }
    // A folder must be empty to be removed, so the file goes first. It is removed as bar.pat, the
    // name write has to be given.
    ~DeepFolder() {
        ::unlinkat(folder_, "bar.pat", 0);
        ::close(folder_);
        const std::string name(200, 'd');
        // Deepest first, each walked to from the base: its whole path may be too long.
        for (; depth_ > 0; --depth_) {
            int at = ::open(base_.c_str(), O_RDONLY | O_DIRECTORY);
            // Stops at the parent of the folder to remove: at depth 3 it goes down two levels, and
            // the third is unlinked from there.
            for (int i = 1; i < depth_; ++i) {
                const int inner = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY);
                ::close(at);
                at = inner;
            }
            ::unlinkat(at, name.c_str(), AT_REMOVEDIR);
            ::close(at);
        }
    }
    // Writes a file named name in the deepest folder.
    void write(const std::string& name, const PatternBytes& bytes) {
        const int fd = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written =
            ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        EXPECT_TRUE(written);
    }
    const std::string& path() const { return path_; }

private:
    std::string base_;
    std::string path_;
    int folder_ = -1;
    int depth_ = 0;
};

TEST(Startup, PatternFileAtAPathTooLongIsAnInvalidFilename) {
    Program p;
    // Declared after p and so destroyed before it, while the scratch folder is still there.
    DeepFolder deep(p.dir.path());
    deep.write("bar.pat", encodepattern(savedrecords()));
    p.start({"1", "0", p.samplefile, deep.path() + "/bar.pat"});
    // The file exists and its contents are valid, so the length of the path is the only reason
    // left for the error.
    EXPECT_EQ(p.shell.events, std::vector{error("Invalid filename.")});
    EXPECT_EQ(p.m.pattern.step(5), (TStepRec{0, 39, 0, 0, 0, 0}));
    EXPECT_EQ(p.m.settings.currentstep, 1);
}

TEST(Startup, AFolderIsNoPatternFile) {
    Program p;
    std::filesystem::create_directory(p.patternfile);
    p.starthost();
    EXPECT_TRUE(p.shell.events.empty());
    EXPECT_EQ(p.m.pattern.step(5), (TStepRec{0, 39, 0, 0, 0, 0}));
}

} // namespace
} // namespace plectora
