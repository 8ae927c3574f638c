#include "fileio/fileerror.h"

#include <cerrno>
#include <gtest/gtest.h>

#include "support/testsupport.h"

namespace plectora {
namespace {

enum class Where { existingfolder, missingfolder, barename, emptyname };

struct MessageCase {
    int oserror;
    Where where;
    const char* message;
};

class FileErrorMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FileErrorMessage, NamesTheCause) {
    const testsupport::ScratchFolder folder;
    const MessageCase& c = GetParam();
    const std::string path = c.where == Where::existingfolder  ? folder.path("pattern.dat")
                             : c.where == Where::missingfolder ? folder.path("gone/pattern.dat")
                             : c.where == Where::barename      ? "pattern.dat"
                                                               : "";
    EXPECT_EQ(FileError(c.oserror, path).what(), std::string(c.message));
    EXPECT_EQ(FileError(c.oserror, path).oserror(), c.oserror);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileErrorMessage,
    ::testing::Values(MessageCase{ENOENT, Where::existingfolder, "File not found"},
                      MessageCase{ENOENT, Where::barename, "File not found"},
                      MessageCase{ENOENT, Where::missingfolder, "Invalid filename"},
                      MessageCase{ENOENT, Where::emptyname, "Invalid filename"},
                      MessageCase{ENOTDIR, Where::existingfolder, "Invalid filename"},
                      MessageCase{ENAMETOOLONG, Where::existingfolder, "Invalid filename"},
                      MessageCase{EMFILE, Where::existingfolder, "Too many open files"},
                      MessageCase{ENFILE, Where::existingfolder, "Too many open files"},
                      MessageCase{EACCES, Where::existingfolder, "File access denied"},
                      MessageCase{EPERM, Where::existingfolder, "File access denied"},
                      MessageCase{EISDIR, Where::existingfolder, "File access denied"},
                      MessageCase{EROFS, Where::existingfolder, "File access denied"},
                      MessageCase{ETXTBSY, Where::existingfolder, "File access denied"},
                      MessageCase{ENXIO, Where::existingfolder, "File access denied"},
                      MessageCase{ENOSPC, Where::existingfolder, "Disk full"},
                      MessageCase{EDQUOT, Where::existingfolder, "Disk full"},
                      MessageCase{EIO, Where::existingfolder, "I/O error 5"},
                      MessageCase{ELOOP, Where::existingfolder, "I/O error 40"}));

TEST(FileErrorShort, ReadAndWriteHaveTheirOwnMessages) {
    EXPECT_STREQ(FileError::readbeyondend().what(), "Read beyond end of file");
    EXPECT_STREQ(FileError::shortwrite().what(), "Disk full");
}

} // namespace
} // namespace plectora
