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

// A sequence of two events, or an object of two properties: either is a 16-byte header and
// items of a 16-byte header each, here with 8-byte bodies: 8 + 2 * (16 + 8) = 56 bytes.
enum class Holder { sequence, object };

struct ItemCase {
    const char* name;
    Holder holder;
    std::uint32_t size;       // the sequence's or the object's size
    std::uint32_t secondsize; // the body size of the second item
    bool whole;
    int visited;
};

void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.name;
}

const ItemCase itemcases[] = {
    {"TwoWholeEvents", Holder::sequence, 56, 8, true, 2},
    {"ASecondEventBeyondTheSequence", Holder::sequence, 56, 9, false, 1},
    {"ASecondEventHeaderCutShort", Holder::sequence, 40, 8, false, 1},
    {"ASequenceWithoutEvents", Holder::sequence, 8, 8, true, 0},
    {"ASequenceBodyCutShort", Holder::sequence, 4, 8, false, 0},
    {"TheHostsEmptySequence", Holder::sequence, 0, 8, true, 0},
    {"TwoWholeProperties", Holder::object, 56, 8, true, 2},
    {"ASecondValueBeyondTheObject", Holder::object, 56, 12, false, 1},
    {"ASecondPropertyHeaderCutShort", Holder::object, 44, 8, false, 1},
    {"AnObjectWithoutProperties", Holder::object, 8, 8, true, 0},
    {"AnObjectBodyCutShort", Holder::object, 7, 8, false, 0},
};

class Items : public testing::TestWithParam<ItemCase> {};

TEST_P(Items, AreReadOnlyWithinWhatHoldsThem) {
    const ItemCase& c = GetParam();
    Map map;
    const Uris uris(map.feature);
    Bytes bytes(8 + 56 + 64);
    const bool sequence = c.holder == Holder::sequence;
    bytes.at<LV2_Atom>(0) = {c.size, sequence ? uris.atom_Sequence : uris.atom_Object};
    for (std::size_t k = 0; k < 2; ++k) {
        // An event's frame, or a property's key: 100 and 101.
        bytes.at<std::int64_t>(16 + 24 * k) = static_cast<std::int64_t>(100 + k);
        bytes.at<LV2_Atom>(24 + 24 * k) = {k == 1 ? c.secondsize : 8u, uris.atom_Long};
    }
    int visited = 0;
    const bool whole =
        sequence ? eachevent(bytes.at<LV2_Atom_Sequence>(0), uris.atom_Sequence,
                             [&](const LV2_Atom_Event& event) {
                                 EXPECT_EQ(event.time.frames, 100 + visited);
                                 ++visited;
                             })
                 : eachproperty(bytes.at<LV2_Atom_Object>(0),
                                [&](const LV2_Atom_Property_Body& property) {
                                    EXPECT_EQ(property.key, static_cast<LV2_URID>(100 + visited));
                                    ++visited;
                                });
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(visited, c.visited);
}

INSTANTIATE_TEST_SUITE_P(Holders, Items, testing::ValuesIn(itemcases), testsupport::CaseName());

TEST(Items, OfASequenceOfAnotherTypeAreNotRead) {
    Map map;
    const Uris uris(map.feature);
    Bytes bytes(64);
    auto& sequence = bytes.at<LV2_Atom_Sequence>(0);
    sequence.atom = {8, uris.atom_Chunk};
    EXPECT_FALSE(eachevent(sequence, uris.atom_Sequence, [](const LV2_Atom_Event&) { FAIL(); }));
}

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
