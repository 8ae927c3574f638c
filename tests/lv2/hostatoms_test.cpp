// Reading the host's atoms: every event, property and number is read only where its header
// says it lies within what holds it, by tables of hand-laid bytes; and the numbers of a
// time:Position object that the clock follows.
#include "lv2/hostposition.h"
#include "lv2protocol/atomreader.h"
#include "support/casename.h"
#include <cstring>
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>
#include <string>
#include <vector>

namespace plectora::lv2 {
namespace {

using namespace protocol;

// A URID map of the test's own.
struct Map {
    // A URI's URID is its index here plus 1, so the first URI gets 1, and 0, which LV2 keeps for
    // no URID, is not handed out. Entries must stay in place, as a URID has to keep its meaning.
    std::vector<std::string> uris;
    // The handle points at this very Map, so a copy would still add to the first one's list.
    // Asking twice for a URI finds its first entry and gives the same number.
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
    // Rounds up to whole words and adds a spare one, all zero: a size of 16 gives 23 / 8 = 2 words
    // plus 1, so 24 bytes.
    explicit Bytes(std::size_t size) : words_((size + 7) / 8 + 1, 0) {}
    // The offset counts bytes, not elements of T, and is not checked: the caller keeps it aligned
    // for T and the whole T within the words.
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
    // Counts from behind the 8-byte atom header and includes the 8 bytes that precede the first
    // item, so a size of 8 means no items.
    std::uint32_t size;       // the sequence's or the object's size
    // The second item starts 32 bytes into the holder's body and its own body 16 later, at 48: 8
    // bytes end exactly at 56, while 9 end at 57 and reach past the holder.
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
    // An atom header, the largest size a case states, and 64 zero bytes behind them, so that a
    // short overrun would still land in the test's own memory and show up as a wrong count.
    Bytes bytes(8 + 56 + 64);
    const bool sequence = c.holder == Holder::sequence;
    bytes.at<LV2_Atom>(0) = {c.size, sequence ? uris.atom_Sequence : uris.atom_Object};
    // Both items are laid out in full in each case; the stated sizes alone cut them short. Items
    // begin at 16, after the atom header and 8 bytes of body, and take 24 each, so the second
    // one's atom header is at 24 + 24 = 48.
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
                                    // The key is the first 4 of the 8 bytes written above, which
                                    // hold the whole number on a little-endian machine; the other
                                    // 4 are the property's context, left 0.
                                    EXPECT_EQ(property.key, static_cast<LV2_URID>(100 + visited));
                                    ++visited;
                                });
    EXPECT_EQ(whole, c.whole);
    EXPECT_EQ(visited, c.visited);
}

INSTANTIATE_TEST_SUITE_P(Holders, Items, testing::ValuesIn(itemcases), testsupport::CaseName());

// With size 8 and the right type this would be a whole sequence without events and give true, so
// the false can come from the type alone.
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
    // The size the header claims. The test writes the full value anyway, so a short case differs
    // from its whole one in this number alone.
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
    // As a string, the comparisons below go by characters; two const char pointers would be
    // compared by address.
    const std::string type = c.type;
    if (type == LV2_ATOM__Float) bytes.at<float>(8) = 2.5f;
    if (type == LV2_ATOM__Double) bytes.at<double>(8) = 3.25;
    if (type == LV2_ATOM__Int) bytes.at<std::int32_t>(8) = -7;
    // The number is 1099511627776, whose low 32 bits are 0, so reading a Long as an Int would not
    // pass. The Path gets the same bytes as the Long, so that its type alone makes it unreadable.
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

// One property of a position object: its key, its type and its value.
struct Property {
    const char* key;
    const char* type;
    double value;
};

struct PositionCase {
    const char* name;
    std::vector<Property> properties;
    std::uint32_t cut; // bytes taken off the object's size
    // In the order speed, bpm, beats per bar, bar beat; the last two stand the other way round
    // among the properties of AsJackSendsIt.
    HostPosition read;
    bool whole;
};

void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

const PositionCase positioncases[] = {
    {"AsJackSendsIt",
     {{LV2_TIME__speed, LV2_ATOM__Float, 1.0},
      {LV2_TIME__beatsPerMinute, LV2_ATOM__Float, 120.0},
      {LV2_TIME__barBeat, LV2_ATOM__Float, 1.5},
      {LV2_TIME__beatsPerBar, LV2_ATOM__Float, 4.0}},
     0,
     {1.0, 120.0, 4.0, 1.5},
     true},
    {"AnyNumberType",
     {{LV2_TIME__speed, LV2_ATOM__Int, 1.0},
      {LV2_TIME__beatsPerMinute, LV2_ATOM__Double, 90.5},
      {LV2_TIME__beatsPerBar, LV2_ATOM__Long, 3.0}},
     0,
     {1.0, 90.5, 3.0, {}},
     true},
    {"OnlyTheSpeed", {{LV2_TIME__speed, LV2_ATOM__Float, 0.0}}, 0, {0.0, {}, {}, {}}, true},
    {"OtherKeysAreLeftAlone",
     {{LV2_TIME__bar, LV2_ATOM__Long, 7.0}, {LV2_TIME__frame, LV2_ATOM__Long, 1000.0}},
     0,
     {},
     true},
    {"AValueThatIsNoNumberIsLeftOut",
     {{LV2_TIME__beatsPerMinute, LV2_ATOM__URID, 5.0}},
     0,
     {},
     true},
    {"TheLastOfAKeyCounts",
     {{LV2_TIME__beatsPerMinute, LV2_ATOM__Float, 100.0},
      {LV2_TIME__beatsPerMinute, LV2_ATOM__Float, 140.0}},
     0,
     {{}, 140.0, {}, {}},
     true},
    // The second property's value, 4 bytes and 4 of padding, ends 2 bytes past the object's
    // end: only the first is read.
    {"CutShortInTheSecondProperty",
     {{LV2_TIME__speed, LV2_ATOM__Float, 1.0}, {LV2_TIME__beatsPerMinute, LV2_ATOM__Float, 120.0}},
     6,
     {1.0, {}, {}, {}},
     false},
};

class Positions : public testing::TestWithParam<PositionCase> {};

TEST_P(Positions, GiveTheNumbersTheClockFollows) {
    const PositionCase& c = GetParam();
    Map map;
    const Uris uris(map.feature);
    // Uses the Map that uris was built from, so a key written here has the same number as that URI
    // has in uris.
    const auto urid = [&](const char* uri) { return map.feature.map(map.feature.handle, uri); };
    std::vector<std::uint64_t> buffer(256);
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &map.feature);
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<std::uint8_t*>(buffer.data()),
                              buffer.size() * sizeof buffer[0]);
    // The forge keeps a pointer to this frame until the pop, so it must outlive the writes in
    // between.
    LV2_Atom_Forge_Frame frame;
    lv2_atom_forge_object(&forge, &frame, 0, uris.time_Position);
    // A property is a key followed directly by its value. A type outside the five below would
    // write a key without a value, so a row with a new type needs a line here too.
    for (const Property& p : c.properties) {
        lv2_atom_forge_key(&forge, urid(p.key));
        const std::string type = p.type;
        if (type == LV2_ATOM__Float) lv2_atom_forge_float(&forge, static_cast<float>(p.value));
        if (type == LV2_ATOM__Double) lv2_atom_forge_double(&forge, p.value);
        if (type == LV2_ATOM__Int) lv2_atom_forge_int(&forge, static_cast<std::int32_t>(p.value));
        if (type == LV2_ATOM__Long) lv2_atom_forge_long(&forge, static_cast<std::int64_t>(p.value));
        if (type == LV2_ATOM__URID) lv2_atom_forge_urid(&forge, static_cast<LV2_URID>(p.value));
    }
    lv2_atom_forge_pop(&forge, &frame);
    auto& object = *reinterpret_cast<LV2_Atom_Object*>(buffer.data());
    // Shrinks the stated size and leaves the bytes as they are. Two float properties make 8 + 2 *
    // (16 + 8) = 56; less 6 is 50, while the second value ends at 32 + 16 + 4 = 52.
    object.atom.size -= c.cut;

    HostPosition read;
    // The fields below are compared even when this is false, because numbers read before the cut
    // are kept: the speed of 1.0 in the cut case.
    EXPECT_EQ(readposition(uris, object, read), c.whole);
    EXPECT_EQ(read.speed, c.read.speed);
    EXPECT_EQ(read.bpm, c.read.bpm);
    EXPECT_EQ(read.beatsperbar, c.read.beatsperbar);
    EXPECT_EQ(read.barbeat, c.read.barbeat);
}

INSTANTIATE_TEST_SUITE_P(Objects, Positions, testing::ValuesIn(positioncases),
                         testsupport::CaseName());

} // namespace
} // namespace plectora::lv2
