// The plugin following the chord held on its MIDI input, in a lilv host: every frame it plays
// is plectora-render --chord's bar for the chord in force, and a new chord takes effect at
// the step, beat or bar line after its note, at the same place in the bar.
#include "lv2/chordplayer.h"
#include "pattern/chordmove.h"
#include "pattern/pitchorder.h"
#include "support/casename.h"
#include "support/patchset.h"
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace plectora::testsupport {
namespace {

const std::vector<int> aminor{57, 60, 64};       // A C E
const std::vector<int> gseventh{55, 59, 62, 65}; // G B D F
const std::vector<int> cminor{60, 63};           // C Eb
const PatternCase& shuffled = patterncases[1];   // 120 bpm, steps of unequal length
const PatternCase& highnotes = patterncases[0];  // its notes near the top of the table

struct ModeName {
    const char* name;
    WorkerMode mode;
};
const ModeName workermodes[] = {{"Immediate", WorkerMode::immediate},
                                {"Deferred", WorkerMode::deferred}};

// A case of each table for each worker.
template <class Case> struct InMode {
    std::string name;
    Case row;
    WorkerMode mode;
};
template <class Case> std::vector<InMode<Case>> inmodes(const std::vector<Case>& rows) {
    std::vector<InMode<Case>> cases;
    for (const Case& row : rows)
        for (const ModeName& m : workermodes)
            cases.push_back({std::string(row.name) + m.name, row, m.mode});
    return cases;
}
template <class Case> void PrintTo(const InMode<Case>& c, std::ostream* os) {
    *os << c.name;
}

// A chord first sent one frame into bar 0 takes effect at the first place after it: the
// worker, immediate or not, has the bars in every key before the next block.
const Place warmed[] = {{0, 2}, {0, 5}, {1, 1}}; // by the change control: step, beat, bar

struct ChangeCase {
    const char* name;
    int change; // the change control: 0 step, 1 beat, 2 bar
    Place note;
    Place heard;
};

const std::vector<ChangeCase> changecases = {
    {"OnAStep", 0, {1, 5, 0}, {1, 5}},
    {"AFrameBeforeAStep", 0, {1, 5, -1}, {1, 5}},
    {"AFrameAfterAStep", 0, {1, 5, 1}, {1, 6}},
    {"OnTheBarLine", 0, {1, 1, 0}, {1, 1}},
    {"AFrameBeforeTheBarLine", 0, {1, 1, -1}, {1, 1}},
    {"AFrameAfterTheBarLine", 0, {1, 1, 1}, {1, 2}},
    {"AFrameAfterStep16", 0, {1, 16, 1}, {2, 1}},
    {"OnABeat", 1, {1, 9, 0}, {1, 9}},
    {"AFrameBeforeABeat", 1, {1, 9, -1}, {1, 9}},
    {"AFrameAfterABeat", 1, {1, 9, 1}, {1, 13}},
    {"OnAStepBetweenBeats", 1, {1, 6, 0}, {1, 9}},
    {"AFrameAfterTheLastBeat", 1, {1, 13, 1}, {2, 1}},
    {"OnABarLine", 2, {1, 1, 0}, {1, 1}},
    {"AFrameBeforeABarLine", 2, {1, 1, -1}, {1, 1}},
    {"AFrameAfterABarLine", 2, {1, 1, 1}, {2, 1}},
    {"InTheMiddleOfABar", 2, {1, 7, 0}, {2, 1}},
};

class ChangePlaces : public testing::TestWithParam<InMode<ChangeCase>> {};

// From A minor to G7 (held on across the bar lines after it): A minor's bar to the place of
// the change, G's from there at the same place in the bar.
TEST_P(ChangePlaces, TheNewChordPlaysFromTheNextPlaceOfAChange) {
    const ChangeCase& c = GetParam().row;
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    player.host.setcontrol(protocol::Port::change, static_cast<float>(c.change));
    std::vector<Message> change = release(aminor);
    const std::vector<Message> g = press(gseventh);
    change.insert(change.end(), g.begin(), g.end());
    player.roll({{{0, 1, 1}, press(aminor)}, {c.note, change}}, 3, 256);
    const std::int64_t at =
        player.firstwrong({{{0, 1}, ""}, {warmed[c.change], "Am"}, {c.heard, "G"}}, 3);
    EXPECT_EQ(at, -1) << player.where(at);
}

INSTANTIATE_TEST_SUITE_P(Places, ChangePlaces, testing::ValuesIn(inmodes(changecases)), CaseName());

struct HeldCase {
    const char* name;
    std::vector<int> notes;
    const char* chord; // as plectora-render names it; "": the riff's own key
    std::optional<std::string> key = std::nullopt;
    const PatternCase* pattern = &shuffled;
    bool follow = true;
};

const std::vector<HeldCase> heldcases = {
    {"OneNote", {60}, "C"},
    {"MinorThird", cminor, "Cm"},
    {"MinorTriad", aminor, "Am"},
    {"SeventhChord", gseventh, "G"},
    {"NoThird", {60, 67}, "C"},
    {"MinorThirdOctavesUp", {48, 75}, "Cm"},
    {"BothThirdsAreMajor", {60, 63, 64}, "C"},
    {"LowestNotPressedFirst", {64, 60, 67}, "C"},
    {"RootAboveAThird", {52, 60, 67}, "Em"}, // E G C: G is E's minor third
    // The key control gives the riff's own quality to a chord without a third.
    {"OneNoteInAMinorKey", {60}, "Cm", "Am"},
    {"MajorThirdInAMinorKey", {57, 61}, "A", "Am"},
    {"MinorThirdInAMajorKey", {50, 53}, "Dm", "F"},
    {"TheKeyItself", {62}, "D", "D"},
    // Moved up, its highest notes leave the table and come back an octave lower.
    {"FoldedBackIntoRange", {65, 69, 72}, "F", std::nullopt, &highnotes},
    {"FollowOff", aminor, "", std::nullopt, &shuffled, false},
};

class HeldNotes : public testing::TestWithParam<InMode<HeldCase>> {};

// Pressed one frame into bar 0 and released in bar 1: latched, the chord plays on across
// the bar lines.
TEST_P(HeldNotes, PlayTheRiffMovedIntoTheirChord) {
    const HeldCase& c = GetParam().row;
    ChordPlayer player(*c.pattern, cdrate, GetParam().mode, c.key);
    player.host.setcontrol(protocol::Port::follow, c.follow ? 1.0f : 0.0f);
    player.roll({{{0, 1, 1}, press(c.notes)}, {{1, 3, 0}, release(c.notes)}}, 3, 256);
    if (c.follow && c.key != c.chord) {
        ASSERT_NE(player.barframes(""), player.barframes(c.chord)) << "a chord of the own key";
    }
    const std::int64_t at = player.firstwrong({{{0, 1}, ""}, {{0, 2}, c.chord}}, 3);
    EXPECT_EQ(at, -1) << player.where(at);
}

INSTANTIATE_TEST_SUITE_P(Chords, HeldNotes, testing::ValuesIn(inmodes(heldcases)), CaseName());

// The fold-back case is one: moved into F, some note goes up past the table's top and
// comes back below where it was.
TEST(HeldNotesCases, TheFoldedRiffHasANoteMovedBelowItself) {
    ScratchFolder folder;
    Pattern pattern;
    readpatternfile(writecase(folder, highnotes), pattern);
    const std::optional<Key> own = ownkey(pattern);
    ASSERT_TRUE(own);
    const Key f = *keynamed("F");
    EXPECT_LE((f.root - own->root + 12) % 12, 5) << "moved up";
    const Pattern moved = movedtochord(pattern, *own, f);
    bool folded = false;
    for (int k = 1; k <= stepcount; ++k) {
        const std::optional<int> from = pitchof(pattern.step(k).note);
        const std::optional<int> to = pitchof(moved.step(k).note);
        folded = folded || (from && to && *to < *from);
    }
    EXPECT_TRUE(folded);
}

struct ReleaseCase {
    const char* name;
    bool latch;
    std::vector<Message> release;
    const char* after; // the chord from the step after the release
};

const std::vector<ReleaseCase> releasecases = {
    {"LatchedNoteOffs", true, release(aminor), "Am"},
    {"LatchedVelocityZero", true, silence(aminor), "Am"},
    {"LatchedAllNotesOff", true, allnotesoff, "Am"},
    {"UnlatchedNoteOffs", false, release(aminor), ""},
    {"UnlatchedVelocityZero", false, silence(aminor), ""},
    {"UnlatchedAllNotesOff", false, allnotesoff, ""},
    // A alone is left: A of the riff's own quality.
    {"UnlatchedRootLeft", false, release({60, 64}), "A"},
    {"UnlatchedThirdLeft", false, silence({57, 64}), "C"},
};

class Releases : public testing::TestWithParam<InMode<ReleaseCase>> {};

// A minor pressed in bar 0 and released five frames into step 3 of bar 1.
TEST_P(Releases, KeepTheChordLatchedElseReturnToTheOwnKey) {
    const ReleaseCase& c = GetParam().row;
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    player.host.setcontrol(protocol::Port::latch, c.latch ? 1.0f : 0.0f);
    player.roll({{{0, 1, 1}, press(aminor)}, {{1, 3, 5}, c.release}}, 3, 256);
    const std::int64_t at = player.firstwrong({{{0, 1}, ""}, {{0, 2}, "Am"}, {{1, 4}, c.after}}, 3);
    EXPECT_EQ(at, -1) << player.where(at);
}

INSTANTIATE_TEST_SUITE_P(Latch, Releases, testing::ValuesIn(inmodes(releasecases)), CaseName());

struct SwitchCase {
    const char* name;
    std::vector<Send> switches;
    std::vector<Heard> heard; // after A minor from step 2 of bar 0
};

const std::vector<SwitchCase> switchcases = {
    {"LatchOffWithNothingHeld", {{{1, 9}, {}, {{protocol::Port::latch, 0.0f}}}}, {{{1, 9}, ""}}},
    {"FollowOffAndOnAgain",
     {{{1, 9}, {}, {{protocol::Port::follow, 0.0f}}},
      {{2, 5}, {}, {{protocol::Port::follow, 1.0f}}}},
     {{{1, 9}, ""}, {{2, 5}, "Am"}}},
    {"LatchOnAgainKeepsTheOwnKey",
     {{{1, 9}, {}, {{protocol::Port::latch, 0.0f}}}, {{2, 5}, {}, {{protocol::Port::latch, 1.0f}}}},
     {{{1, 9}, ""}}},
};

class Switches : public testing::TestWithParam<InMode<SwitchCase>> {};

// A minor pressed in bar 0 and released in bar 1, latched; a control switched in the block
// that holds a step takes effect on that step.
TEST_P(Switches, TakeEffectOnTheNextStep) {
    const SwitchCase& c = GetParam().row;
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    std::vector<Send> sends = {{{0, 1, 1}, press(aminor)}, {{1, 3, 5}, release(aminor)}};
    sends.insert(sends.end(), c.switches.begin(), c.switches.end());
    player.roll(sends, 3, 256);
    std::vector<Heard> heard = {{{0, 1}, ""}, {{0, 2}, "Am"}};
    heard.insert(heard.end(), c.heard.begin(), c.heard.end());
    const std::int64_t at = player.firstwrong(heard, 3);
    EXPECT_EQ(at, -1) << player.where(at);
}

INSTANTIATE_TEST_SUITE_P(Controls, Switches, testing::ValuesIn(inmodes(switchcases)), CaseName());

struct BlockCase {
    std::string name;
    std::uint32_t block;
    WorkerMode mode;
};
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<BlockCase> blockcases() {
    std::vector<BlockCase> cases;
    for (const std::uint32_t block :
         {32u, 64u, 128u, 256u, 512u, 1024u, 2048u, 4096u, 97u, 1000u, 3001u})
        for (const ModeName& m : workermodes)
            cases.push_back({"Blocks" + std::to_string(block) + m.name, block, m.mode});
    return cases;
}

class BlockSizes : public testing::TestWithParam<BlockCase> {};

// Changes on a step, a frame before one, a frame after one and at a bar line, the notes
// ended every way: wherever the blocks cut the bar, each at its place.
TEST_P(BlockSizes, EveryChangeFallsOnItsFrame) {
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    std::vector<Message> tocminor = release(gseventh);
    const std::vector<Message> c = press(cminor);
    tocminor.insert(tocminor.end(), c.begin(), c.end());
    std::vector<Message> toa = allnotesoff;
    const std::vector<Message> a = press(aminor);
    toa.insert(toa.end(), a.begin(), a.end());
    player.roll({{{0, 1, 1}, press(aminor)},
                 {{0, 1, 2}, release(aminor)},
                 {{1, 5, -1}, press(gseventh)},
                 {{1, 9, 0}, tocminor},
                 {{2, 1, 1}, silence(cminor)},
                 {{2, 4, 0}, press({48})},
                 {{2, 16, 1}, toa}},
                4, GetParam().block);
    const std::int64_t at = player.firstwrong({{{0, 1}, ""},
                                               {{0, 2}, "Am"},
                                               {{1, 5}, "G"},
                                               {{1, 9}, "Cm"},
                                               {{2, 4}, "C"},
                                               {{3, 1}, "Am"}},
                                              4);
    EXPECT_EQ(at, -1) << player.where(at);
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockSizes, testing::ValuesIn(blockcases()), CaseName());

class FirstChord : public testing::TestWithParam<ModeName> {};
void PrintTo(const ModeName& c, std::ostream* os) {
    *os << c.name;
}

// While following, the bar in force is rendered in every key as soon as it is there: the
// instance's first chord, sent in the block that holds its step, falls on that step with
// either worker, and so does every change after it.
TEST_P(FirstChord, FallsOnItsStepWithEitherWorker) {
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    player.roll({{{0, 5, 0}, press(aminor)}, {{1, 5, 0}, press(gseventh)}}, 2, 256);
    const std::int64_t at = player.firstwrong({{{0, 1}, ""}, {{0, 5}, "Am"}, {{1, 5}, "G"}}, 2);
    EXPECT_EQ(at, -1) << player.where(at);
}

// A chord in the host's first block, the transport rolling from it: from a worker answering
// after the block the bar comes a block later and without the other keys, and the chord
// takes effect on the first step after they come, not on the block they come in.
TEST_P(FirstChord, BeforeAnyBarFallsOnAStep) {
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    player.downbeat = 0;
    const bool late = GetParam().mode == WorkerMode::deferred;
    player.host.setpattern(player.path);
    player.host.position({1.0f, 120.0f, 0, 0.0f, 4.0f});
    player.send(press(aminor), 0);
    player.host.runfor(barline(2, 120.0, cdrate), 256);
    EXPECT_EQ(player.host.output()[0] == 0.0f, late) << "no bar yet";
    const std::int64_t at = late ? player.firstwrong({{{0, 1}, ""}, {{0, 2}, "Am"}}, 2, 256)
                                 : player.firstwrong({{{0, 1}, "Am"}}, 2);
    EXPECT_EQ(at, -1) << player.where(at);
}

// The transport rolling, A minor pressed a frame into its first block.
void rollinaminor(ChordPlayer& player) {
    startrolling(player.host, player.path, 120.0f, 256);
    player.send(press(aminor), 1);
}

// A host whose worker queue is full refuses the job for the bar in every key: it is asked for
// again in the next block, and the chord falls on the step after it comes.
TEST_P(FirstChord, IsAskedForAgainWhereTheHostRefusedIt) {
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    Lv2Host& host = player.host;
    rollinaminor(player);
    host.worker.refuse = true;
    host.run(256);
    host.worker.refuse = false;
    host.runfor(barline(2, 120.0, cdrate), 256);
    const std::int64_t at = player.firstwrong({{{0, 1}, ""}, {{0, 2}, "Am"}}, 2);
    EXPECT_EQ(at, -1) << player.where(at);
}

INSTANTIATE_TEST_SUITE_P(Workers, FirstChord, testing::ValuesIn(workermodes), CaseName());

// At 30 bpm and 384000 Hz the bar in all 24 keys would take 352 MiB: the plugin holds it in
// its own key alone, and the riff plays on in that key under a held chord.
TEST(LongBars, PlayInTheirOwnKeyAloneUnderAChord) {
    PatternCase slow = shuffled;
    slow.settings.tempo = 30;
    ChordPlayer player(slow, 384000.0, WorkerMode::immediate);
    player.roll({{{0, 2, 0}, press(aminor)}}, 1, 4096);
    const std::int64_t at = player.firstwrong({{{0, 1}, ""}}, 1);
    EXPECT_EQ(at, -1) << player.where(at);
}

class KeyChange : public testing::TestWithParam<ModeName> {};

// C alone held, the riff in its own major key; the key control set to A minor in bar 1: the
// bars rendered in A minor from bar 2 on play C of the riff's new quality, C minor.
TEST_P(KeyChange, GivesAHeldChordWithoutAThirdTheNewQuality) {
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    const float aminorkey = static_cast<float>(keyindex(*keynamed("Am")) + 1);
    player.roll({{{0, 1, 1}, press({60})}, {{1, 5}, {}, {{protocol::Port::key, aminorkey}}}}, 4,
                256);
    const std::int64_t at = player.firstwrong({{{0, 1}, ""}, {{0, 2}, "C"}}, 2);
    EXPECT_EQ(at, -1) << player.where(at);
    EXPECT_EQ(checkbars(player.host,
                        renderpattern(player.path, pluginseed, {"--chord", "Cm", "--key", "Am"}),
                        rollsat, 120.0, 2, 3),
              -1);
}

INSTANTIATE_TEST_SUITE_P(Workers, KeyChange, testing::ValuesIn(workermodes), CaseName());

class NewBars : public testing::TestWithParam<ModeName> {};

// From 120 to 140 bpm on beat 3 of bar 1 with A minor held: the bar in progress plays on in A
// minor to the new bar line, and the bars rendered at 140 come moved into A minor too.
TEST_P(NewBars, AtANewTempoKeepTheChord) {
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    Lv2Host& host = player.host;
    rollinaminor(player);
    const std::int64_t change = 88200 + 44100;
    host.runfor(change, 256);
    host.position({1.0f, 140.0f, 1, 2.0f, 4.0f}, 0);
    host.runfor(3 * 75600 + 37800 + 100, 256);

    const std::vector<float>& am = player.barframes("Am");
    EXPECT_EQ(firstdifference(host.output(), rollsat + 88200,
                              std::vector<float>(am.begin(), am.begin() + 44100 + 37800)),
              -1);
    const RenderedPattern at140 =
        renderpattern(player.path, pluginseed, {"--chord", "Am", "--tempo", "140"});
    EXPECT_EQ(checkbars(host, at140, rollsat + change + 37800, 140.0, 0, 2), -1);
}

// The pattern file rewritten on beat 2 of bar 1 with A minor latched: the riff of another own
// key plays from bar 2, moved into A minor too.
TEST_P(NewBars, OfAnEditedFileKeepTheChordFromTheNextBar) {
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    const std::string other = writecase(player.folder, highnotes, "other.ptn");
    const RenderedPattern edited = renderpattern(other, pluginseed, {"--chord", "Am"});
    player.barframes(""); // rendered before the file changes
    player.barframes("Am");
    player.roll({{{0, 1, 1}, press(aminor)}, {{0, 1, 2}, release(aminor)}}, 1, 256);
    player.host.runfor(22050, 256);
    std::filesystem::rename(other, player.path);
    player.host.runfor(88200 + 66150, 256);
    const std::int64_t at = player.firstwrong({{{0, 1}, ""}, {{0, 2}, "Am"}}, 2);
    EXPECT_EQ(at, -1) << player.where(at);
    EXPECT_EQ(checkbars(player.host, edited, rollsat, 120.0, 2, 2), -1);
}

INSTANTIATE_TEST_SUITE_P(Workers, NewBars, testing::ValuesIn(workermodes), CaseName());

class Restore : public testing::TestWithParam<ModeName> {};

// A session restored while A minor is latched and the transport rolls (as a host's preset
// menu does it): the restored bar plays in A minor too. A worker that answers at once brings
// its other keys at the next block, a deferred one the block after, and the chord then takes
// effect on the next step.
TEST_P(Restore, KeepsTheChordInForce) {
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    const std::string session = player.folder.path("session");
    std::filesystem::create_directory(session);
    {
        Lv2Host saving(cdrate, WorkerMode::immediate);
        saving.setpattern(player.path);
        saving.run(64);
        saving.savestate(session);
    }
    Lv2Host& host = player.host;
    rollinaminor(player);
    const std::int64_t restoredat = rollsat + 256 * ((player.frame({1, 5, 300}) - rollsat) / 256);
    host.runfor(restoredat - rollsat, 256);
    host.restorestate(session);
    host.runfor(2 * 88200, 256);
    const bool late = GetParam().mode == WorkerMode::deferred;
    const Place restored{1, 5, static_cast<int>(restoredat - player.frame({1, 5}))};
    const std::int64_t at =
        late ? player.firstwrong({{{0, 1}, ""}, {{0, 2}, "Am"}, {restored, ""}, {{1, 6}, "Am"}}, 3)
             : player.firstwrong({{{0, 1}, ""}, {{0, 2}, "Am"}}, 3);
    EXPECT_EQ(at, -1) << player.where(at);
}

INSTANTIATE_TEST_SUITE_P(Workers, Restore, testing::ValuesIn(workermodes), CaseName());

class OtherRate : public testing::TestWithParam<ModeName> {};

// At 48000 Hz each chord's bar is its 44100 Hz render converted as the plugin converts every
// bar, and the change falls on the step's frame at that rate.
TEST_P(OtherRate, PlaysEachChordsBarConverted) {
    ChordPlayer player(shuffled, 48000.0, GetParam().mode);
    player.roll({{{0, 1, 1}, press(aminor)}, {{1, 5, 0}, press(gseventh)}}, 3, 512);
    const std::int64_t at = player.firstwrong({{{0, 1}, ""}, {{0, 2}, "Am"}, {{1, 5}, "G"}}, 3);
    EXPECT_EQ(at, -1) << player.where(at);
}

INSTANTIATE_TEST_SUITE_P(Workers, OtherRate, testing::ValuesIn(workermodes), CaseName());

class Stopped : public testing::TestWithParam<ModeName> {};

// Runs blocks of 256 frames up to the one holding frame; frame's offset in it.
std::uint32_t runto(Lv2Host& host, std::int64_t frame) {
    while (static_cast<std::int64_t>(host.output().size()) + 256 <= frame)
        host.run(256);
    return static_cast<std::uint32_t>(frame - static_cast<std::int64_t>(host.output().size()));
}

bool silent(const Lv2Host& host, std::int64_t from, std::int64_t to) {
    return std::all_of(host.output().begin() + from, host.output().begin() + to,
                       [](float s) { return s == 0.0f; });
}

// The pattern set, and the transport stopped at 120 bpm, for a block.
void stopped(ChordPlayer& player) {
    player.host.setpattern(player.path);
    player.host.position({0.0f, 120.0f, 0, 0.0f, 4.0f});
    player.host.run(256);
}

// While stopped, a note-on auditions the riff in the chord it sets, until its note-off; the
// editor's Play bar then plays the bar in the chord in force, latched, not in C.
TEST_P(Stopped, NotesAndThePlayBarAuditionTheRiffInTheChord) {
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    Lv2Host& host = player.host;
    stopped(player);
    const std::int64_t warmup = 2000, note = 10003, noteoff = 40007, play = 50011, end = 70013;
    std::uint32_t at = runto(host, warmup);
    player.send(press(aminor), at);
    player.send(release(aminor), at);
    host.run(256);
    at = runto(host, note);
    host.midi(0x90, 55, 100, at); // G alone: G of the riff's own quality
    host.run(256);
    at = runto(host, noteoff);
    host.midi(0x80, 55, 0, at);
    host.run(256);
    const auto audition = [&](std::int32_t on, std::int64_t frame) {
        std::vector<std::uint8_t> body(sizeof on);
        std::memcpy(body.data(), &on, sizeof on);
        const PatchSet set(host.urids().mapfeature, protocol::auditionuri, LV2_ATOM__Int, body);
        host.atom(set.atom(), runto(host, frame));
        host.run(256);
    };
    audition(1, play);
    audition(0, end);
    host.runfor(5000, 256);

    const std::vector<float>& g = player.barframes("G");
    EXPECT_TRUE(silent(host, warmup + 256, note));
    EXPECT_EQ(firstdifference(host.output(), note,
                              std::vector<float>(g.begin(), g.begin() + (noteoff - note))),
              -1);
    EXPECT_TRUE(silent(host, noteoff, play));
    EXPECT_EQ(firstdifference(host.output(), play,
                              std::vector<float>(g.begin(), g.begin() + (end - play))),
              -1);
    EXPECT_TRUE(silent(host, end, static_cast<std::int64_t>(host.output().size())));
}

// The instance's first chord, while stopped: the audition begins at the note, in the chord,
// with either worker, the bar in every key being there already.
TEST_P(Stopped, TheFirstNoteAuditionsInItsChord) {
    ChordPlayer player(shuffled, cdrate, GetParam().mode);
    Lv2Host& host = player.host;
    stopped(player);
    player.downbeat = 2000;
    host.midi(0x90, 55, 100, static_cast<std::uint32_t>(runto(host, player.downbeat)));
    host.runfor(barline(1, 120.0, cdrate) + 256, 256);
    const std::int64_t at = player.firstwrong({{{0, 1}, "G"}}, 1);
    EXPECT_EQ(at, -1) << player.where(at);
}

INSTANTIATE_TEST_SUITE_P(Workers, Stopped, testing::ValuesIn(workermodes), CaseName());

} // namespace
} // namespace plectora::testsupport
