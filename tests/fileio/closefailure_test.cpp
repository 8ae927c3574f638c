// A close that fails when a file is committed, as a full disk or a lost network share can make
// it: this executable is linked with -Wl,--wrap=close, so that the file layer's close comes here.
#include "fileio/atomicfile.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

#include "support/testsupport.h"

namespace {

int closefailure = 0; // the error the next close reports after closing, 0 for none

} // namespace

extern "C" int __real_close(int fd);

extern "C" int __wrap_close(int fd) {
    const int result = __real_close(fd);
    if (result != 0 || closefailure == 0) return result;
    errno = std::exchange(closefailure, 0);
    return -1;
}

namespace plectora {
namespace {

using testsupport::failureof;
using testsupport::readtext;
using testsupport::ScratchFolder;
using testsupport::writetext;

TEST(FailedClose, AtCommitIsReportedAndKeepsTheOldFile) {
    ScratchFolder folder;
    writetext(folder.path("pattern.pat"), "old");
    AtomicFile file(folder.path("pattern.pat"));
    file.write("new", 3);
    closefailure = ENOSPC;
    EXPECT_EQ(failureof([&] { file.commit(); }), "Disk full");
    EXPECT_EQ(closefailure, 0) << "commit did not close the file";
    EXPECT_EQ(readtext(folder.path("pattern.pat")), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"pattern.pat"});
}

TEST(FailedClose, OfAPipeAtCommitIsReported) {
    ScratchFolder folder;
    const std::string pipe = folder.path("pipe");
    const int reader = testsupport::fifowithreader(pipe);
    ASSERT_GE(reader, 0);
    AtomicFile file(pipe);
    file.write("new", 3);
    closefailure = EIO;
    EXPECT_EQ(failureof([&] { file.commit(); }), "I/O error 5");
    __real_close(reader);
}

} // namespace
} // namespace plectora
