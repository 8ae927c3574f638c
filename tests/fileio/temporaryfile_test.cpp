/*
 * Creates temporary files in a scratch folder, with and without a name, and checks what the folder
 * holds after they are moved, dropped or cut off by a signal. The order of use is create, write to
 * the descriptor, then moveto; an object destroyed without moveto must leave nothing behind. The
 * signal test uses a forked child, since the signal has to end a whole process.
 */
#include "fileio/temporaryfile.h"

#include <csignal>
#include <gtest/gtest.h>

#include "support/casename.h"
#include "support/testsupport.h"

namespace plectora {
namespace {

using testsupport::ScratchFolder;
using Naming = TemporaryFile::Naming;

struct NamingCase {
    const char* name;
    Naming naming;
};

class TemporaryNaming : public ::testing::TestWithParam<NamingCase> {};

// The target exists beforehand, so moveto must replace it; the list of names then shows that no
// temporary name is left beside it.
TEST_P(TemporaryNaming, TakesTheTargetsNameAndLeavesNothingElse) {
    ScratchFolder folder;
    testsupport::writetext(folder.path("target"), "old");
    TemporaryFile file;
    const int fd = file.create(folder.path(), 0644, GetParam().naming);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "new", 3), 3);
    EXPECT_EQ(file.moveto(folder.path("target")), 0);
    EXPECT_EQ(testsupport::readtext(folder.path("target")), "new");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"target"});
}

TEST_P(TemporaryNaming, DiscardLeavesNothing) {
    ScratchFolder folder;
    {
        // The inner block ends the object's life without moveto, so the folder is looked at after
        // its destructor has run.
        TemporaryFile file;
        ASSERT_GE(file.create(folder.path(), 0644, GetParam().naming), 0);
    }
    EXPECT_TRUE(folder.names().empty());
}

INSTANTIATE_TEST_SUITE_P(Namings, TemporaryNaming,
                         ::testing::Values(NamingCase{"unnamed", Naming::unnamedwherepossible},
                                           NamingCase{"named", Naming::named}),
                         testsupport::CaseName());

TEST(TemporaryFile, NamedFileIsRecognisable) {
    ScratchFolder folder;
    TemporaryFile file;
    ASSERT_GE(file.create(folder.path(), 0644, Naming::named), 0);
    ASSERT_EQ(folder.names().size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the prefix.
    EXPECT_EQ(folder.names()[0].rfind(".plectora-", 0), 0u) << folder.names()[0];
}

// A process ended while it writes a named temporary file removes it, and still ends.
struct SignalCase {
    const char* name;
    int signal;
};

class EndedBySignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndedBySignal, RemovesTheNamedFile) {
    ScratchFolder folder;
    // The child reports through this pipe that the named file was really there. Without that, an
    // empty folder at the end would also fit a file that was never made.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        TemporaryFile file;
        const bool made =
            file.create(folder.path(), 0644, Naming::named) >= 0 && folder.names().size() == 1;
        // The child leaves by _exit if it survives, with 2 for a failed report and 3 for a signal
        // that did not end it. No destructor runs then, so none can remove the file in place of
        // the signal handling.
        if (::write(channel[1], made ? "1" : "0", 1) != 1) ::_exit(2);
        ::kill(::getpid(), GetParam().signal);
        ::_exit(3);
    }
    ::close(channel[1]);
    char made = 0;
    EXPECT_EQ(::read(channel[0], &made, 1), 1);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(made, '1');
    // Removing the file is not enough: the parent must still see a death by that same signal, not
    // a normal exit.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         ::testing::Values(SignalCase{"term", SIGTERM}, SignalCase{"int", SIGINT}),
                         testsupport::CaseName());

} // namespace
} // namespace plectora
