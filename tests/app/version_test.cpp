/*
 * Checks how the command line is sorted into a version, help or edit request, or left to the host.
 * An option counts in first place only, because later places hold the host's values and file
 * names. Spelling and case must match exactly.
 */
#include <gtest/gtest.h>

#include "app/ownmodes.h"
#include "app/version.h"

namespace plectora {
namespace {

TEST(Version, OnlyAsTheFirstParameter) {
    EXPECT_EQ(versionrequest({"--version"}), "plectora " PLECTORA_VERSION "\n");
    EXPECT_EQ(versionrequest({"--version", "0", "a.raw", "a.pat"}),
              "plectora " PLECTORA_VERSION "\n");
    EXPECT_EQ(versionrequest({}), std::nullopt);
    EXPECT_EQ(versionrequest({"1", "--version", "a.raw", "a.pat"}), std::nullopt);
    EXPECT_EQ(versionrequest({"-v"}), "plectora " PLECTORA_VERSION "\n");
    EXPECT_EQ(versionrequest({"1", "-v", "a.raw", "a.pat"}), std::nullopt);
    EXPECT_EQ(versionrequest({"--Version"}), std::nullopt);
    EXPECT_EQ(versionrequest({"-V"}), std::nullopt);
}

// -h, --help and --edit count only as the first parameter; every other command line is the host's.
TEST(OwnModes, OnlyAsTheFirstParameter) {
    EXPECT_TRUE(helprequest({"--help"}));
    EXPECT_TRUE(helprequest({"--help", "1"}));
    EXPECT_FALSE(helprequest({}));
    EXPECT_FALSE(helprequest({"1", "0", "--help", "a.pat"}));
    EXPECT_TRUE(helprequest({"-h"}));
    EXPECT_FALSE(helprequest({"1", "0", "-h", "a.pat"}));
    EXPECT_FALSE(helprequest({"-help"}));

    // A missing file name is a valid request with an empty path.
    EXPECT_EQ(editrequest({"--edit"})->path, "");
    // After --edit a leading dash is part of the file name, not an option.
    EXPECT_EQ(editrequest({"--edit", "-riff.pat"})->path, "-riff.pat");
    EXPECT_FALSE(editrequest({"--edit", "a.pat"})->error);
    // Two names still count as an edit request, but one with its error set, so they are not passed
    // on as a host command line.
    EXPECT_TRUE(editrequest({"--edit", "a.pat", "b.pat"})->error);
    EXPECT_FALSE(editrequest({}));
    EXPECT_FALSE(editrequest({"1", "--edit", "a.raw", "a.pat"}));
    EXPECT_FALSE(editrequest({"--Edit", "a.pat"}));
    EXPECT_FALSE(editrequest({"--edit=a.pat"}));
}

TEST(OwnModes, TheUsageNamesBothModes) {
    const std::string usage = programusage;
    EXPECT_NE(usage.find("plectora HOSTVERSION NUMBER SAMPLEFILE"), std::string::npos);
    EXPECT_NE(usage.find("plectora --edit [PATTERN_FILE]"), std::string::npos);
    const std::string hint = terminalhint;
    EXPECT_NE(hint.find("--edit"), std::string::npos);
    EXPECT_NE(hint.find("--help"), std::string::npos);
    // The hint has to stay on a single line, unlike the usage text.
    EXPECT_EQ(hint.find('\n'), std::string::npos);
}

} // namespace
} // namespace plectora
