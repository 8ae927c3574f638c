/*
 * Checks by table which folder folderof gives for a path, with no file or folder created for it.
 */
#include "fileio/pathparts.h"

#include <gtest/gtest.h>

#include "support/casename.h"

namespace plectora {
namespace {

struct FolderCase {
    const char* name;
    const char* path;
    const char* folder;
};

class FolderOf : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderOf, IsWhereTheFileLies) {
    EXPECT_EQ(folderof(GetParam().path), GetParam().folder);
}

// A path without a slash gives ".", and so does the empty path, so the result is not an empty
// string. In the root the slash itself is the folder, and "//pattern.pat" still gives a single
// "/".
INSTANTIATE_TEST_SUITE_P(
    Paths, FolderOf,
    ::testing::Values(FolderCase{"BareName", "pattern.pat", "."},
                      FolderCase{"InTheRoot", "/pattern.pat", "/"},
                      FolderCase{"InTheRootTwice", "//pattern.pat", "/"},
                      FolderCase{"AbsolutePath", "/home/tu/pattern.pat", "/home/tu"},
                      FolderCase{"RelativePath", "tu/pattern.pat", "tu"},
                      FolderCase{"HereExplicitly", "./pattern.pat", "."},
                      FolderCase{"UpOne", "../pattern.pat", ".."}, FolderCase{"Empty", "", "."}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
