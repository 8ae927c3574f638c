#include <gtest/gtest.h>

#include "app/version.h"

namespace plectora {
namespace {

TEST(Version, OnlyAsTheFirstParameter) {
    EXPECT_EQ(versionrequest({"--version"}), "plectora " PLECTORA_VERSION "\n");
    EXPECT_EQ(versionrequest({"--version", "0", "a.raw", "a.pat"}),
              "plectora " PLECTORA_VERSION "\n");
    EXPECT_EQ(versionrequest({}), std::nullopt);
    EXPECT_EQ(versionrequest({"1", "--version", "a.raw", "a.pat"}), std::nullopt);
    EXPECT_EQ(versionrequest({"--Version"}), std::nullopt);
}

} // namespace
} // namespace plectora
