// The control ports as the plugin reads them: whatever a host writes there, or leaves
// unconnected, gives a value within the control's range.
#include "lv2/controls.h"
#include "support/casename.h"
#include <gtest/gtest.h>
#include <limits>

namespace plectora::lv2 {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinite = std::numeric_limits<float>::infinity();

enum class Which { level, follow, change, latch, key };

// One port connected and holding value, the others unconnected.
struct ControlCase {
    const char* name;
    Which port;
    float value;
    Controls expected;
};
void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

Controls with(auto Controls::*field, auto value) {
    Controls controls;
    controls.*field = value;
    return controls;
}

const ControlCase controlcases[] = {
    {"LevelInRange", Which::level, -12.5f, with(&Controls::leveldb, -12.5f)},
    {"LevelBelowTheRange", Which::level, -100.0f, with(&Controls::leveldb, minleveldb)},
    {"LevelAboveTheRange", Which::level, 10.0f, with(&Controls::leveldb, maxleveldb)},
    {"LevelNaN", Which::level, nan, {}},
    {"LevelInfinite", Which::level, -infinite, {}},
    {"FollowOff", Which::follow, 0.0f, with(&Controls::follow, false)},
    {"FollowBelowHalf", Which::follow, 0.4f, with(&Controls::follow, false)},
    {"FollowNegative", Which::follow, -3.0f, with(&Controls::follow, false)},
    {"FollowNaN", Which::follow, nan, {}},
    {"ChangeAtABeat", Which::change, 1.0f, with(&Controls::change, ChangeAt::beat)},
    {"ChangeRoundedToABar", Which::change, 1.6f, with(&Controls::change, ChangeAt::bar)},
    {"ChangeAboveTheRange", Which::change, 7.0f, with(&Controls::change, ChangeAt::bar)},
    {"ChangeBelowTheRange", Which::change, -3.0f, {}},
    {"ChangeNaN", Which::change, nan, {}},
    {"LatchOff", Which::latch, 0.0f, with(&Controls::latch, false)},
    {"LatchNaN", Which::latch, nan, {}},
    {"KeyAuto", Which::key, 0.0f, {}},
    {"KeyC", Which::key, 1.0f, with(&Controls::key, std::optional<Key>(Key{0, false}))},
    {"KeyB", Which::key, 12.0f, with(&Controls::key, std::optional<Key>(Key{11, false}))},
    {"KeyCm", Which::key, 13.0f, with(&Controls::key, std::optional<Key>(Key{0, true}))},
    {"KeyAmRounded", Which::key, 21.7f, with(&Controls::key, std::optional<Key>(Key{9, true}))},
    {"KeyAboveTheRange", Which::key, 40.0f,
     with(&Controls::key, std::optional<Key>(Key{11, true}))},
    {"KeyBelowTheRange", Which::key, -2.0f, {}},
    {"KeyNaN", Which::key, nan, {}},
};

class ControlPortValues : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlPortValues, AreReadWithinTheirRanges) {
    const ControlCase& c = GetParam();
    ControlPorts ports;
    const float* const value = &c.value;
    switch (c.port) {
    case Which::level:
        ports.level = value;
        break;
    case Which::follow:
        ports.follow = value;
        break;
    case Which::change:
        ports.change = value;
        break;
    case Which::latch:
        ports.latch = value;
        break;
    case Which::key:
        ports.key = value;
        break;
    }
    EXPECT_EQ(ports.read(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ports, ControlPortValues, testing::ValuesIn(controlcases),
                         testsupport::CaseName());

// A host that connects no control port gets every default.
TEST(ControlPorts, UnconnectedGiveTheDefaults) {
    const Controls read = ControlPorts{}.read();
    EXPECT_EQ(read, Controls{});
    EXPECT_EQ(read.leveldb, 0.0f);
    EXPECT_TRUE(read.follow);
    EXPECT_EQ(read.change, ChangeAt::step);
    EXPECT_TRUE(read.latch);
    EXPECT_FALSE(read.key);
}

} // namespace
} // namespace plectora::lv2
