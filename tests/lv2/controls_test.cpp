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

// One port connected and holding value, the others unconnected.
struct ControlCase {
    const char* name;
    // A pointer to a member that is itself a pointer: it picks which port to connect, and the test
    // then stores an address there.
    const float* ControlPorts::*port;
    float value;
    Controls expected;
};
// GoogleTest finds this by the argument's type, so it must stay in the namespace of ControlCase.
// Failures then show the case's name.
void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

// Starts from the defaults and changes one field, so an expectation also says that the other
// controls stay untouched.
Controls with(auto Controls::*field, auto value) {
    Controls controls;
    controls.*field = value;
    return controls;
}

// Finite values are rounded where the control has steps and held to the nearest end of the range,
// while NaN and infinity give the default: minus infinity is not taken as the lowest level. Keys 1
// to 12 are major from C, 13 to 24 minor from C, so 21.7 rounds to 22, the minor key with index 22
// - 13 = 9, and 40 is held to 24, index 11. {} stands for all defaults, which is also where a
// change or key below its range ends up.
const ControlCase controlcases[] = {
    {"LevelInRange", &ControlPorts::level, -12.5f, with(&Controls::leveldb, -12.5f)},
    {"LevelBelowTheRange", &ControlPorts::level, -100.0f, with(&Controls::leveldb, minleveldb)},
    {"LevelAboveTheRange", &ControlPorts::level, 10.0f, with(&Controls::leveldb, maxleveldb)},
    {"LevelNaN", &ControlPorts::level, nan, {}},
    {"LevelInfinite", &ControlPorts::level, -infinite, {}},
    {"FollowOff", &ControlPorts::follow, 0.0f, with(&Controls::follow, false)},
    {"FollowBelowHalf", &ControlPorts::follow, 0.4f, with(&Controls::follow, false)},
    {"FollowNegative", &ControlPorts::follow, -3.0f, with(&Controls::follow, false)},
    {"FollowNaN", &ControlPorts::follow, nan, {}},
    {"ChangeAtABeat", &ControlPorts::change, 1.0f, with(&Controls::change, ChangeAt::beat)},
    {"ChangeRoundedToABar", &ControlPorts::change, 1.6f, with(&Controls::change, ChangeAt::bar)},
    {"ChangeAboveTheRange", &ControlPorts::change, 7.0f, with(&Controls::change, ChangeAt::bar)},
    {"ChangeBelowTheRange", &ControlPorts::change, -3.0f, {}},
    {"ChangeNaN", &ControlPorts::change, nan, {}},
    {"LatchOff", &ControlPorts::latch, 0.0f, with(&Controls::latch, false)},
    {"LatchNaN", &ControlPorts::latch, nan, {}},
    {"KeyAuto", &ControlPorts::key, 0.0f, {}},
    {"KeyC", &ControlPorts::key, 1.0f, with(&Controls::key, std::optional<Key>(Key{0, false}))},
    {"KeyB", &ControlPorts::key, 12.0f, with(&Controls::key, std::optional<Key>(Key{11, false}))},
    {"KeyCm", &ControlPorts::key, 13.0f, with(&Controls::key, std::optional<Key>(Key{0, true}))},
    {"KeyAmRounded", &ControlPorts::key, 21.7f,
     with(&Controls::key, std::optional<Key>(Key{9, true}))},
    {"KeyAboveTheRange", &ControlPorts::key, 40.0f,
     with(&Controls::key, std::optional<Key>(Key{11, true}))},
    {"KeyBelowTheRange", &ControlPorts::key, -2.0f, {}},
    {"KeyNaN", &ControlPorts::key, nan, {}},
};

class ControlPortValues : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlPortValues, AreReadWithinTheirRanges) {
    const ControlCase& c = GetParam();
    ControlPorts ports;
    // The port holds the address of the case's own value, which outlives the read.
    ports.*c.port = &c.value;
    EXPECT_EQ(ports.read(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ports, ControlPortValues, testing::ValuesIn(controlcases),
                         testsupport::CaseName());

// A host that connects no control port gets every default.
TEST(ControlPorts, UnconnectedGiveTheDefaults) {
    const Controls read = ControlPorts{}.read();
    EXPECT_EQ(read, Controls{});
    // The comparison above would hold whatever the defaults were; these lines pin the values
    // themselves.
    EXPECT_EQ(read.leveldb, 0.0f);
    EXPECT_TRUE(read.follow);
    EXPECT_EQ(read.change, ChangeAt::step);
    EXPECT_TRUE(read.latch);
    EXPECT_FALSE(read.key);
}

// The controls are read again only when a port's value or connection changed since the block
// before; each port counts, the last as the first.
TEST(ControlPorts, SeeEveryChangeAndOnlyChanges) {
    // One object is kept throughout because changed() compares with what its previous call saw and
    // takes the new state over. A second call with nothing altered in between must therefore be
    // false.
    ControlPorts ports;
    EXPECT_FALSE(ports.changed()) << "nothing connected: the defaults, already in force";
    float level = 0.0f, key = 0.0f;
    // The level connected is 0, equal to the default, yet the new connection alone counts as a
    // change.
    ports.level = &level;
    EXPECT_TRUE(ports.changed());
    EXPECT_FALSE(ports.changed());
    // Written through the connected address, as a host does between blocks, without connecting the
    // port again.
    level = -6.0f;
    EXPECT_TRUE(ports.changed());
    EXPECT_FALSE(ports.changed());
    // Again a connection whose value, 0 for Auto, reads the same as no connection.
    ports.key = &key;
    EXPECT_TRUE(ports.changed());
    key = 3.0f;
    EXPECT_TRUE(ports.changed());
    EXPECT_FALSE(ports.changed());
    // Disconnecting counts too: the key goes from 3 back to its default, and the call after it
    // finds nothing new.
    ports.key = nullptr;
    EXPECT_TRUE(ports.changed());
    EXPECT_FALSE(ports.changed());
}

} // namespace
} // namespace plectora::lv2
