// Reading the host's atoms: every event, property and number is read only where its header
// says it lies within what holds it, by tables of hand-laid bytes.
#include "lv2/atoms.h"
#include "support/casename.h"
#include <cstring>
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <string>
#include <vector>

namespace plectora::lv2 {
namespace {

// A URID map of the test's own.
struct Map {
    std::vector<std::string> uris;
    LV2_URID_Map feature{this, [](LV2_URID_Map_Handle h, const char* uri) -> LV2_URID {
                             auto& uris = static_cast<Map*>(h)->uris;
                             for (std::size_t k = 0; k < uris.size(); ++k)
                                 if (uris[k] == uri) return static_cast<LV2_URID>(k + 1);
                             uris.emplace_back(uri);
                             return static_cast<LV2_URID>(uris.size());
                         }};
};

// Atoms laid out by hand in 8-byte aligned memory; sizes are then set as a case wants.
class Bytes {
public:
    explicit Bytes(std::size_t size) : words_((size + 7) / 8 + 1, 0) {}
    template <class T> T& at(std::size_t offset) {
        return *reinterpret_cast<T*>(reinterpret_cast<std::uint8_t*>(words_.data()) + offset);
    }

private:
    std::vector<std::uint64_t> words_;
};

struct EventCase {
    const char* name;
    std::uint32_t sequencesize; // the sequence's body size
    std::uint32_t secondsize;   // the body size of the second of two 8-byte events
    bool whole;
    int visited;
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

// Two events of 8-byte bodies: 8 (sequence body) + 2 * (16 + 8) = 56 bytes.
const EventCase eventcases[] = {
    {"TwoWholeEvents", 56, 8, true, 2},         {"ASecondBodyBeyondTheSequence", 56, 9, false, 1},
    {"ASecondHeaderCutShort", 40, 8, false, 1}, {"ABodyWithoutEvents", 8, 8, true, 0},
    {"ABodyCutShort", 4, 8, false, 0},          {"TheHostsEmptySequence", 0, 8, true, 0},
};

class Events : public testing::TestWithParam<EventCase> {};

TEST_P(Events, AreReadOnlyWithinTheSequence) {
    const EventCase& c = GetParam();
    Map map;
    const Uris uris(map.feature);
    Bytes bytes(8 + 56 + 64);
    auto& sequence = bytes.at<LV2_Atom_Sequence>(0);
    sequence.atom = {c.sequencesize, uris.atom_Sequence};
    for (std::size_t k = 0; k < 2; ++k) {
        auto& event = bytes.at<LV2_Atom_Event>(16 + 24 * k);
        event.time.frames = static_cast<std::int64_t>(k);
        event.body = {k == 1 ? c.secondsize : 8u, uris.atom_Long};
    }
    int visited = 0;
    EXPECT_EQ(eachevent(sequence, uris.atom_Sequence,
                        [&](const LV2_Atom_Event& event) {
                            EXPECT_EQ(event.time.frames, visited);
                            ++visited;
                        }),
              c.whole);
    EXPECT_EQ(visited, c.visited);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Events, testing::ValuesIn(eventcases), testsupport::CaseName());

TEST(Events, OfAnotherTypeAreNotRead) {
    Map map;
    const Uris uris(map.feature);
    Bytes bytes(64);
    auto& sequence = bytes.at<LV2_Atom_Sequence>(0);
    sequence.atom = {8, uris.atom_Chunk};
    EXPECT_FALSE(eachevent(sequence, uris.atom_Sequence, [](const LV2_Atom_Event&) { FAIL(); }));
}

struct PropertyCase {
    const char* name;
    std::uint32_t objectsize; // the object's size: its body and properties
    std::uint32_t secondsize; // the value size of the second of two 8-byte properties
    bool whole;
    int visited;
};

void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << c.name;
}

// Two properties of 8-byte values: 8 (object body) + 2 * (16 + 8) = 56 bytes.
const PropertyCase propertycases[] = {
    {"TwoWholeProperties", 56, 8, true, 2},     {"ASecondValueBeyondTheObject", 56, 12, false, 1},
    {"ASecondHeaderCutShort", 44, 8, false, 1}, {"NoProperties", 8, 8, true, 0},
    {"ABodyCutShort", 7, 8, false, 0},
};

class Properties : public testing::TestWithParam<PropertyCase> {};

TEST_P(Properties, AreReadOnlyWithinTheObject) {
    const PropertyCase& c = GetParam();
    Map map;
    const Uris uris(map.feature);
    Bytes bytes(8 + 56 + 64);
    auto& object = bytes.at<LV2_Atom_Object>(0);
    object.atom = {c.objectsize, uris.atom_Object};
    for (std::size_t k = 0; k < 2; ++k) {
        auto& property = bytes.at<LV2_Atom_Property_Body>(16 + 24 * k);
        property.key = static_cast<LV2_URID>(100 + k);
        property.value = {k == 1 ? c.secondsize : 8u, uris.atom_Long};
    }
    int visited = 0;
    EXPECT_EQ(eachproperty(object,
                           [&](const LV2_Atom_Property_Body& property) {
                               EXPECT_EQ(property.key, static_cast<LV2_URID>(100 + visited));
                               ++visited;
                           }),
              c.whole);
    EXPECT_EQ(visited, c.visited);
}

INSTANTIATE_TEST_SUITE_P(Objects, Properties, testing::ValuesIn(propertycases),
                         testsupport::CaseName());

struct NumberCase {
    const char* name;
    const char* type;
    std::uint32_t size;
    std::optional<double> value;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

// The body holds the same 8 bytes each time: the type says how much of it is the number.
const NumberCase numbercases[] = {
    {"Float", LV2_ATOM__Float, 4, 2.5},
    {"Double", LV2_ATOM__Double, 8, 3.25},
    {"Int", LV2_ATOM__Int, 4, -7.0},
    {"Long", LV2_ATOM__Long, 8, 1099511627776.0},
    {"FloatCutShort", LV2_ATOM__Float, 3, std::nullopt},
    {"DoubleCutShort", LV2_ATOM__Double, 4, std::nullopt},
    {"LongCutShort", LV2_ATOM__Long, 7, std::nullopt},
    {"NotANumber", LV2_ATOM__Path, 8, std::nullopt},
};

class Numbers : public testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, AreReadByTheirTypeWithinTheirSize) {
    const NumberCase& c = GetParam();
    Map map;
    const Uris uris(map.feature);
    Bytes bytes(16);
    auto& atom = bytes.at<LV2_Atom>(0);
    atom = {c.size, map.feature.map(map.feature.handle, c.type)};
    const std::string type = c.type;
    if (type == LV2_ATOM__Float) bytes.at<float>(8) = 2.5f;
    if (type == LV2_ATOM__Double) bytes.at<double>(8) = 3.25;
    if (type == LV2_ATOM__Int) bytes.at<std::int32_t>(8) = -7;
    if (type == LV2_ATOM__Long || type == LV2_ATOM__Path) bytes.at<std::int64_t>(8) = 1LL << 40;
    EXPECT_EQ(number(uris, &atom), c.value);
}

INSTANTIATE_TEST_SUITE_P(Atoms, Numbers, testing::ValuesIn(numbercases), testsupport::CaseName());

TEST(Numbers, NoAtomIsNoNumber) {
    Map map;
    const Uris uris(map.feature);
    EXPECT_EQ(number(uris, nullptr), std::nullopt);
    EXPECT_EQ(urid(uris, nullptr), std::nullopt);
}

} // namespace
} // namespace plectora::lv2
