/*
 * Checks that reading by path gives the bytes up to a limit or fails with the message for the
 * cause, and that isexistingfile accepts regular files alone. Each test builds its own scratch
 * folder, and failureof turns a failed read into text to compare. Tests that change the user or
 * the process limits, or that could hang, do so in a child process and compare the text it hands
 * back, so the test process itself stays unchanged.
 */
#include "fileio/readfile.h"

#include "fileio/fileerror.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "support/casename.h"
#include "support/testsupport.h"

namespace plectora {
namespace {

using testsupport::failureof;
using testsupport::ScratchFolder;

// path is a function because the cases are built before any scratch folder exists; the test calls
// it with its own folder.
struct OpenFailure {
    const char* name;
    std::string (*path)(const ScratchFolder&);
    const char* message;
};

class ReadFileFailure : public ::testing::TestWithParam<OpenFailure> {};

// The file "plain" is there for the case that uses it as a folder. The limit of 128 plays no part,
// as these reads must fail before any data counts.
TEST_P(ReadFileFailure, ReportsTheCause) {
    ScratchFolder folder;
    testsupport::writetext(folder.path("plain"), "x");
    const std::string path = GetParam().path(folder);
    EXPECT_EQ(failureof([&] { readfile(path, 128); }), GetParam().message);
}

// The system reports the same error, ENOENT, for "none" and "none/x", yet the messages differ: a
// missing file in an existing folder is not found, while a missing folder makes the name invalid.
// The 300-character name is over the usual limit of 255 for one name.
INSTANTIATE_TEST_SUITE_P(
    RealFiles, ReadFileFailure,
    ::testing::Values(
        OpenFailure{"missing file", [](const ScratchFolder& f) { return f.path("none"); },
                    "File not found"},
        OpenFailure{"missing folder", [](const ScratchFolder& f) { return f.path("none/x"); },
                    "Invalid filename"},
        OpenFailure{"file as folder", [](const ScratchFolder& f) { return f.path("plain/x"); },
                    "Invalid filename"},
        OpenFailure{"name too long",
                    [](const ScratchFolder& f) { return f.path(std::string(300, 'n')); },
                    "Invalid filename"},
        OpenFailure{"empty name", [](const ScratchFolder&) { return std::string(); },
                    "Invalid filename"},
        OpenFailure{"folder", [](const ScratchFolder& f) { return f.path(); },
                    "File access denied"}),
    testsupport::CaseName());

TEST(ReadFile, TooManyOpenFiles) {
    ScratchFolder folder;
    testsupport::writetext(folder.path("plain"), "x");
    const std::string message = testsupport::inchild([&] {
        // The sanitizers' check of a new object's type needs a descriptor of its own the
        // first time it meets the type: meet it while one is free.
        (void)failureof([] { throw FileError(EMFILE, "warm-up"); });
        // The lowest free descriptor becomes the limit: every one below it is taken.
        const int free = ::dup(0);
        ::close(free);
        // If descriptors 0 to 4 are taken, free is 5, and a limit of 5 allows numbers up to 4, so
        // the next open fails with EMFILE. Both the soft and the hard limit are lowered, which an
        // ordinary process cannot undo; hence the child.
        const rlimit limit{static_cast<rlim_t>(free), static_cast<rlim_t>(free)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return testsupport::unavailable;
        return failureof([&] { readfile(folder.path("plain"), 1); });
    });
    EXPECT_EQ(message, "Too many open files");
}

TEST(ReadFile, UnreadableFileIsDenied) {
    ScratchFolder folder;
    testsupport::writetext(folder.path("secret"), "abc");
    std::filesystem::permissions(folder.path("secret"), std::filesystem::perms::none);
    // Root may read a file whatever its mode, so the child has to become another user before the
    // missing permissions count.
    const std::string message = testsupport::inchild([&] {
        if (!testsupport::becomenobody()) return testsupport::unavailable;
        return failureof([&] { readfile(folder.path("secret"), 8); });
    });
    if (message == testsupport::unavailable) GTEST_SKIP() << "needs root to act as another user";
    EXPECT_EQ(message, "File access denied");
}

// A file longer than the limit is cut without an error: 3 of "abcde" gives "abc". A limit above
// the size gives the 5 bytes there are, with no padding.
TEST(ReadFile, ReadsUpToTheLimit) {
    ScratchFolder folder;
    testsupport::writetext(folder.path("five"), "abcde");
    EXPECT_EQ(readfile(folder.path("five"), 3), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(readfile(folder.path("five"), 8).size(), 5u);
}

// Only a regular file is read: a pipe, with or without a writer that never writes, a device
// or a folder is "File access denied", and none is waited on.
TEST(ReadFile, RefusesPipesDevicesAndFoldersAtOnce) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.path("silent").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(folder.path("unwritten").c_str(), 0600), 0);
    // Opening a pipe for both reading and writing does not wait on Linux, and it keeps a write end
    // open. A plain read of "silent" would therefore wait for data instead of meeting the end,
    // while a plain open of "unwritten" would wait for a writer.
    const int writer = ::open(folder.path("silent").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    for (const std::string& path : {folder.path("silent"), folder.path("unwritten"),
                                    std::string("/dev/zero"), folder.path()}) {
        // The time limit turns a read that waits, or one that never ends as on /dev/zero, into a
        // failed check instead of a stuck test run.
        const std::string result = testsupport::inchildwithin(10, [&] {
            const std::string failure = failureof([&] { readfile(path, 8); });
            // Opening an InputFile directly must fail with the same message as readfile; otherwise
            // the child returns "differs" and the check fails.
            return failureof([&] { InputFile file(path); }) == failure ? failure : "differs";
        });
        EXPECT_EQ(result, "File access denied") << path;
    }
    ::close(writer);
}

struct ExistingCase {
    const char* name;
    std::string (*path)(const ScratchFolder&);
    bool exists;
};

class ExistingFile : public ::testing::TestWithParam<ExistingCase> {};

TEST_P(ExistingFile, OnlyRegularFiles) {
    ScratchFolder folder;
    testsupport::writetext(folder.path("plain"), "x");
    EXPECT_EQ(isexistingfile(GetParam().path(folder)), GetParam().exists);
}

// The device, the pipe and the folder all exist, but the answer for them must be false. The pipe
// is made inside its path function, so it is there before isexistingfile looks.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExistingFile,
    ::testing::Values(
        ExistingCase{"file", [](const ScratchFolder& f) { return f.path("plain"); }, true},
        ExistingCase{"device", [](const ScratchFolder&) { return std::string("/dev/null"); },
                     false},
        ExistingCase{"pipe",
                     [](const ScratchFolder& f) {
                         ::mkfifo(f.path("pipe").c_str(), 0600);
                         return f.path("pipe");
                     },
                     false},
        ExistingCase{"folder", [](const ScratchFolder& f) { return f.path(); }, false},
        ExistingCase{"missing", [](const ScratchFolder& f) { return f.path("none"); }, false},
        ExistingCase{"empty", [](const ScratchFolder&) { return std::string(); }, false}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
