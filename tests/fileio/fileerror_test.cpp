/*
 * Builds FileError objects straight from an errno value and a path, so no real file operation has
 * to fail, and checks their text and the errno they keep. The text depends on the path as well as
 * the number: a table row names a kind of path, and the test turns it into a string inside its own
 * scratch folder. The two errors that have no errno are checked apart from the table.
 */
#include "fileio/fileerror.h"

#include <cerrno>
#include <gtest/gtest.h>

#include "support/casename.h"
#include "support/testsupport.h"

namespace plectora {
namespace {

// ENOENT is the same number for a missing file and a missing folder; these kinds of path tell the
// two apart.
enum class Where { existingfolder, missingfolder, barename, emptyname };

struct MessageCase {
    const char* name;
    int oserror;
    Where where;
    const char* message;
};

class FileErrorMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FileErrorMessage, NamesTheCause) {
    const testsupport::ScratchFolder folder;
    const MessageCase& c = GetParam();
    // The scratch folder stays empty: pattern.dat is then missing from a folder that exists, while
    // gone/pattern.dat lacks its folder too.
    const std::string path = c.where == Where::existingfolder  ? folder.path("pattern.dat")
                             : c.where == Where::missingfolder ? folder.path("gone/pattern.dat")
                             : c.where == Where::barename      ? "pattern.dat"
                                                               : "";
    // The std::string makes this a comparison of text; two char pointers would be compared by
    // address.
    EXPECT_EQ(FileError(c.oserror, path).what(), std::string(c.message));
    EXPECT_EQ(FileError(c.oserror, path).oserror(), c.oserror);
}

// The last two rows show the fallback text, which carries the number itself: on Linux EIO is 5 and
// ELOOP is 40.
INSTANTIATE_TEST_SUITE_P(
    Table, FileErrorMessage,
    ::testing::Values(
        MessageCase{"MissingFile", ENOENT, Where::existingfolder, "File not found"},
        MessageCase{"MissingBareName", ENOENT, Where::barename, "File not found"},
        MessageCase{"MissingFolder", ENOENT, Where::missingfolder, "Invalid filename"},
        MessageCase{"EmptyName", ENOENT, Where::emptyname, "Invalid filename"},
        MessageCase{"NotAFolder", ENOTDIR, Where::existingfolder, "Invalid filename"},
        MessageCase{"NameTooLong", ENAMETOOLONG, Where::existingfolder, "Invalid filename"},
        MessageCase{"ProcessOutOfFiles", EMFILE, Where::existingfolder, "Too many open files"},
        MessageCase{"SystemOutOfFiles", ENFILE, Where::existingfolder, "Too many open files"},
        MessageCase{"AccessDenied", EACCES, Where::existingfolder, "File access denied"},
        MessageCase{"NotPermitted", EPERM, Where::existingfolder, "File access denied"},
        MessageCase{"IsAFolder", EISDIR, Where::existingfolder, "File access denied"},
        MessageCase{"ReadOnlyFileSystem", EROFS, Where::existingfolder, "File access denied"},
        MessageCase{"TextBusy", ETXTBSY, Where::existingfolder, "File access denied"},
        MessageCase{"NoReader", ENXIO, Where::existingfolder, "File access denied"},
        MessageCase{"DiskFull", ENOSPC, Where::existingfolder, "Disk full"},
        MessageCase{"QuotaExceeded", EDQUOT, Where::existingfolder, "Disk full"},
        MessageCase{"IOError", EIO, Where::existingfolder, "I/O error 5"},
        MessageCase{"TooManyLinks", ELOOP, Where::existingfolder, "I/O error 40"}),
    testsupport::CaseName());

// A short transfer sets no errno, so these come from functions of their own; a short write shares
// its text with ENOSPC.
TEST(FileErrorShort, ReadAndWriteHaveTheirOwnMessages) {
    EXPECT_STREQ(FileError::readbeyondend().what(), "Read beyond end of file");
    EXPECT_STREQ(FileError::shortwrite().what(), "Disk full");
}

} // namespace
} // namespace plectora
