// The window as the editor a plugin host opens: it shows the plugin's bytes as start-up shows
// a file's, and what it sends and stores is what Render and go stores.
#include <gtest/gtest.h>

#include "app/hosteditor.h"
#include "app/listening.h"
#include "editor/editing.h"
#include "program.h"

namespace plectora {
namespace {

PatternBytes asbytes(const std::vector<std::uint8_t>& v) {
    PatternBytes bytes{};
    std::copy(v.begin(), v.end(), bytes.begin());
    return bytes;
}

// A pattern with notes, a hammer-on and every setting away from its default, as the program
// stores it.
std::vector<std::uint8_t> storedriff(Program& p) {
    p.starthost();
    editeverysetting(p);
    p.render();
    return filebytes(p.patternfile);
}

// The window opened on the plugin's bytes shows what start-up shows for a file of those bytes,
// sends them back unchanged, and its Render and go stores them as the program's does.
TEST(HostEditor, OpensThePluginsBytesAsAFileAndStoresThemAsRenderAndGo) {
    Program written;
    const std::vector<std::uint8_t> riff = storedriff(written);

    Program fromfile;
    writebytes(fromfile.patternfile, riff);
    fromfile.starthost();
    Program editor;
    editor.m.host.patternfile = editor.dir.path("plugin.pat");
    openhostpattern(editor.m, asbytes(riff));

    EXPECT_EQ(editor.m.pattern, fromfile.m.pattern);
    EXPECT_EQ(shownsettings(editor.m), shownsettings(fromfile.m));
    EXPECT_EQ(editor.m.view.pitchlabel, fromfile.m.view.pitchlabel);
    EXPECT_FALSE(editor.m.view.synctempoenabled);
    EXPECT_EQ(shownpattern(editor.m), asbytes(riff));
    EXPECT_EQ(storehostpattern(editor.m), asbytes(riff));
    EXPECT_EQ(filebytes(editor.m.host.patternfile), riff);
}

// Without a pattern the window opens cleared; without a file Render and go writes nothing.
TEST(HostEditor, WithoutAPatternOrAFile) {
    Program editor;
    openhostpattern(editor.m, std::nullopt);
    Pattern cleared;
    defaultpattern(cleared);
    EXPECT_EQ(editor.m.pattern, cleared);
    storehostpattern(editor.m);
    EXPECT_TRUE(std::filesystem::is_empty(editor.dir.path("")));
}

// A tempo being typed counts once the field is left; a pattern the host brings replaces
// every step's label, also of steps that no longer play.
TEST(HostEditor, SendsTheSettingsInForceAndTakesTheHostsPattern) {
    Program written;
    const PatternBytes riff = asbytes(storedriff(written));
    Program editor;
    openhostpattern(editor.m, std::nullopt);
    editor.m.pattern.step(9) = {0, 50, levelon, 0, 0, 0};
    editor.m.view.label(9) = pitchlabeltext(editor.m.pattern.step(9));
    editor.m.view.speedtext = "2";
    const PatternBytes typing = shownpattern(editor.m);
    EXPECT_EQ(storedsettings(decodepattern(typing)).tempo, editor.m.settings.tempo);

    takehostpattern(editor.m, riff);
    EXPECT_EQ(editor.m.view.label(9), "-");
    EXPECT_EQ(shownpattern(editor.m), riff);
}

// Record 1's hammer byte is the material: a nylon pattern the host brings while the cursor is
// elsewhere still plucks step 1, in the window, its audition and what it sends.
TEST(HostEditor, StepOneOfTheHostsPatternIsPlucked) {
    Program editor;
    openhostpattern(editor.m, std::nullopt);
    editor.m.setactivestep(5);
    Pattern nylon;
    defaultpattern(nylon);
    nylon.step(1).level = levelon;
    takehostpattern(editor.m, encodepattern(packsettings(nylon, {.material = 1, .tempo = 120})));

    EXPECT_TRUE(editor.m.settings.nylon);
    EXPECT_EQ(editor.m.pattern.step(1).hammer, 0);
    EXPECT_EQ(editor.m.view.block(1), BlockFill::black);
    EXPECT_EQ(auditioninputs(editor.m).pattern.step(1).hammer, 0);
    EXPECT_EQ(shownpattern(editor.m)[0], 1) << "the material is still stored";
}

} // namespace
} // namespace plectora
