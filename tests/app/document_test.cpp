/*
 * Drives the pattern document as a user of the editing window would, with scripted answers in
 * place of dialogs and a scratch folder for its files, then checks the stored bytes, the view and
 * the error box. A typical test builds an Editing, starts it on a path with startedit, changes the
 * model, often through editriff, and calls save, saveas, open, newpattern or mayleave. Calls that
 * may fail go through run, which turns an exception into a recorded shell event that can be
 * compared. The ExportAudio tests at the end check which names and paths the sound and MIDI
 * exports refuse.
 */
#include <gtest/gtest.h>

#include "app/document.h"
#include "app/documentfailure.h"
#include "app/exportaudio.h"
#include "app/exportmidi.h"
#include "editor/editing.h"
#include "manipulate/patterntools.h"
#include "program.h"
#include "support/casename.h"
#include "view/editstate.h"
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plectora {
namespace {

// Answers the document's questions from a script, and records what it was asked.
class ScriptedPrompts : public DocumentPrompts {
public:
    std::deque<Unsaved> answers;
    // Shared by the save and the open dialog; nullopt stands for a dialog the user cancelled.
    std::deque<std::optional<std::string>> paths;
    // One list for the three kinds of question, so that a test can also check the order in which
    // they came.
    std::vector<std::string> asked;

    // The prefix records cansave, so a test can tell whether saving was offered or only
    // discarding.
    Unsaved askunsaved(const std::string& name, bool cansave) override {
        asked.push_back((cansave ? "save? " : "discard? ") + name);
        return take(answers);
    }
    std::optional<std::string> asksavepath(const std::string& suggestion) override {
        asked.push_back("save as " + suggestion);
        return take(paths);
    }
    std::optional<std::string> askopenpath(const std::string& folder) override {
        asked.push_back("open in " + folder);
        return take(paths);
    }

private:
    // Copies the front before pop_front destroys it. The queue must not be empty, since front() on
    // an empty deque is undefined: a test has to queue an answer for each question it provokes.
    template <class T> static T take(std::deque<T>& from) {
        T first = from.front();
        from.pop_front();
        return first;
    }
};

// A program in the editing mode.
struct Editing : Program {
    ScriptedPrompts prompts;
    // Must stay below prompts: members are initialised in the order of declaration, and the
    // document is handed prompts. The model m belongs to the base class, so it exists already.
    PatternDocument document{m, prompts};

    void startedit(const std::string& path) {
        runhandler(shell, [&] { initedit(m, document, path); });
    }
    // The handler runs at once. If it throws, the rest of its lambda is skipped, including an
    // assignment of its result, and shell.events gains an error whose text ends in an added full
    // stop.
    template <class Handler> void run(Handler&& handler) { runhandler(shell, handler); }
};

// A riff whose settings the fields hold but have not validated yet.
void editriff(MainModel& m) {
    m.pattern.step(1) = {0, 48, levelon, 0, 0, 0};
    m.pattern.step(5) = {1, 60, levelon, 0, 12, 0};
    m.settings.nylon = false;
    // Above the limit of 303, so the text itself shows whether validation has run: it reads 400
    // before and 303 after.
    m.view.speedtext = "400";
    m.view.shuffletext = "20";
}

TEST(Document, SaveStoresTheBytesRenderAndGoStores) {
    Program host;
    host.starthost();
    editriff(host.m);
    host.render();

    // The same edits in the editing mode, on a file that does not exist yet; the host's file is
    // what its bytes are measured against.
    Editing e;
    e.startedit(e.dir.path("riff.pat"));
    editriff(e.m);
    e.run([&] { e.document.save(); });
    EXPECT_TRUE(e.shell.events.empty());
    EXPECT_EQ(filebytes(e.dir.path("riff.pat")), filebytes(host.patternfile));
    EXPECT_EQ(e.m.view.speedtext, "303"); // validated as Render and go validates
    EXPECT_FALSE(e.document.changed());
    // The pattern is the only file left behind: no sample and no temporary file.
    EXPECT_TRUE(e.dir.names() == std::vector<std::string>{"riff.pat"});
}

// The answer follows from comparing contents, not from noting that an edit took place: putting a
// value back makes the pattern unchanged again.
TEST(Document, ChangedFollowsWhatWouldBeStored) {
    Editing e;
    e.startedit(e.dir.path("riff.pat"));
    EXPECT_FALSE(e.document.changed());
    gotostep(e.m, 5); // the cursor is not stored
    EXPECT_FALSE(e.document.changed());
    e.m.view.speedtext = "120 "; // typed, not yet validated, the same tempo
    EXPECT_FALSE(e.document.changed());
    e.m.view.speedtext = "121";
    EXPECT_TRUE(e.document.changed());
    e.m.view.speedtext = "120";
    EXPECT_FALSE(e.document.changed());
    changestringtype(e.m);
    EXPECT_TRUE(e.document.changed());
    // The second switch restores the first string type, so the change seen below can only come
    // from step 3.
    changestringtype(e.m);
    stepstate(e.m, 3, MouseButton::left);
    EXPECT_TRUE(e.document.changed());
}

TEST(Document, StartsOnAFileThatIsMissingAsANewPatternNamedByIt) {
    Editing e;
    e.startedit(e.dir.path("new.pat"));
    EXPECT_EQ(e.document.path(), e.dir.path("new.pat"));
    EXPECT_EQ(e.document.name(), "new.pat");
    EXPECT_TRUE(e.shell.events.empty());
    EXPECT_FALSE(e.m.view.synctempoenabled);
    EXPECT_EQ(e.m.settings.currentstep, 1);
    // Starting on a missing file does not create it; only the save below does.
    EXPECT_TRUE(e.dir.names().empty());
    e.run([&] { e.document.save(); });
    EXPECT_EQ(filebytes(e.dir.path("new.pat")).size(), patternfilesize);
    // The path was known from the start, so saving had nothing to ask.
    EXPECT_TRUE(e.prompts.asked.empty());
}

TEST(Document, OpensAFileAsStartUpLoadsIt) {
    Program host;
    writepattern(host.patternfile, currentrecords());
    editriff(host.m);
    host.starthost();
    editriff(host.m);
    host.render();

    // Opens the file that the host's program has just rendered, so both models should now hold the
    // same pattern.
    Editing e;
    e.startedit(host.patternfile);
    EXPECT_EQ(e.document.name(), "bar.pat");
    EXPECT_FALSE(e.document.changed());
    // Rendering has already validated the host's fields, so both sides hold tempo 303 and not the
    // 400 that editriff typed.
    EXPECT_TRUE(samestoredstate(takeeditstate(e.m), takeeditstate(host.m)));
    EXPECT_EQ(e.m.view.label(1), "C3");
    EXPECT_EQ(e.m.view.label(2), "-");
}

TEST(Document, AFileThatCannotBeReadChangesNothing) {
    Editing e;
    const std::string shortfile = e.dir.path("short.pat");
    writebytes(shortfile, std::vector<std::uint8_t>(20, 7));
    e.startedit(e.dir.path("riff.pat"));
    editriff(e.m);
    RandomallClick(e.m);
    // Taken after the random edit, so that the comparison covers more than the riff. The labels
    // belong to the view and are kept separately.
    const EditState before = takeeditstate(e.m);
    const std::vector<std::string> labels(e.m.view.pitchlabel.begin(), e.m.view.pitchlabel.end());

    for (const std::string& path : {shortfile, e.dir.path("none.pat"), e.dir.path("")}) {
        // Cleared in each round, so that the count of one below belongs to this path alone.
        e.shell.events.clear();
        // The pattern has unsaved changes, so open asks about them before it asks for a path.
        // Assigning, rather than appending, also drops anything left from the round before.
        e.prompts.answers = {Unsaved::discard};
        e.prompts.paths = {path};
        e.run([&] { e.document.open(); });
        EXPECT_EQ(e.shell.events.size(), 1u) << path;
        EXPECT_EQ(e.shell.events.at(0).kind, ShellEvent::error) << path;
        EXPECT_EQ(takeeditstate(e.m), before) << path;
        EXPECT_EQ(std::vector<std::string>(e.m.view.pitchlabel.begin(), e.m.view.pitchlabel.end()),
                  labels)
            << path;
        EXPECT_EQ(e.document.path(), e.dir.path("riff.pat"));
        // Agreeing to discard takes effect only when the new file loads: after a failed open the
        // old pattern is still there and still unsaved.
        EXPECT_TRUE(e.document.changed());
    }
    EXPECT_EQ(e.document.name(), "riff.pat");
}

// The editing mode's failures name the file and say why.
struct FailureCase {
    const char* name;
    DocumentAction action;
    const char* path; // in the scratch folder, which holds these files
    // Without the closing full stop, which runhandler adds to the message.
    const char* reason;
};

class DocumentFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(DocumentFailure, NamesTheFileAndTheReason) {
    const FailureCase& c = GetParam();
    Editing e;
    writebytes(e.dir.path("empty.pat"), {});
    writebytes(e.dir.path("short.pat"), std::vector<std::uint8_t>(100, 7));
    writebytes(e.dir.path("one.pat"), {7});
    // A folder with a pattern's name, to be refused by its kind and not by its extension.
    std::filesystem::create_directory(e.dir.path("song.pat"));
    e.startedit(e.dir.path("riff.pat"));
    editriff(e.m);
    // Needed by the open cases: editriff has changed the pattern, so open first asks whether to
    // discard it.
    e.prompts.answers = {Unsaved::discard};
    e.prompts.paths = {e.dir.path(c.path)};
    const bool open = c.action == DocumentAction::open;
    e.run([&] { open ? e.document.open() : e.document.saveas(); });
    // The message names only the last part of the path: gone/riff.pat is reported as 'riff.pat'.
    const std::string file = std::filesystem::path(c.path).filename().string();
    const std::string verb = open ? "Can't open '" : "Can't save '";
    EXPECT_EQ(e.shell.events, std::vector{error(verb + file + "': " + c.reason + ".")});
    EXPECT_EQ(e.document.name(), "riff.pat");
}

using enum DocumentAction;
// The sizes in the reasons match the files the test writes: 0, 100 and 1 bytes, the last with a
// singular "byte". The using declaration above puts the enumerator open into this namespace, so
// the system call has to be written ::open further down.
const FailureCase failurecases[] = {
    {"Empty", open, "empty.pat", "the file is empty; a pattern is 128 bytes"},
    {"Short", open, "short.pat", "the file holds only 100 bytes; a pattern is 128 bytes"},
    {"OneByte", open, "one.pat", "the file holds only 1 byte; a pattern is 128 bytes"},
    {"Missing", open, "none.pat", "there is no such file"},
    {"MissingFolder", open, "gone/riff.pat", "the folder it is in does not exist"},
    {"Folder", open, "song.pat", "it is a folder"},
    {"SaveIntoMissingFolder", save, "gone/riff.pat", "the folder it is in does not exist"},
    {"SaveOverAFolder", save, "song.pat", "it is a folder"},
};

INSTANTIATE_TEST_SUITE_P(Files, DocumentFailure, testing::ValuesIn(failurecases),
                         testsupport::CaseName());

TEST(Document, StartsOnAFileThatCannotBeReadWithANewPatternWithoutAFile) {
    Editing e;
    writebytes(e.dir.path("short.pat"), std::vector<std::uint8_t>(20, 7));
    e.startedit(e.dir.path("short.pat"));
    EXPECT_EQ(e.shell.events,
              std::vector{error("Can't open 'short.pat': the file holds only 20 bytes; a pattern "
                                "is 128 bytes.")});
    // Unlike a missing file, an unreadable one does not lend its name to the new pattern, so a
    // plain save has no path that would overwrite it.
    EXPECT_EQ(e.document.path(), "");
    EXPECT_EQ(e.document.name(), "Untitled");
    EXPECT_FALSE(e.document.changed());
    EXPECT_EQ(e.m.settings.currentstep, 1);
    EXPECT_EQ(e.m.view.label(1), "-");
}

// A pipe whose writer never writes is no pattern file: neither starting on it nor opening it
// waits for it, and each is refused, saying why.
TEST(Document, APipeIsRefusedWithoutWaiting) {
    Editing e;
    const std::string pipe = e.dir.path("riff.pat");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opened for reading and writing because on Linux a write-only open of a pipe waits for a
    // reader. While this descriptor stays open, a reader sees no end of file, so code that tried
    // to read the pipe would hang.
    const int writer = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const auto refused = error("Can't open 'riff.pat': it is a pipe, not a file.");
    // The lambda returns its findings as one string, so that both refusals are judged together by
    // the single comparison after it.
    const std::string result = testsupport::inchildwithin(10, [&] {
        std::string seen;
        e.startedit(pipe);
        seen += e.shell.events == std::vector{refused} ? "start refused" : "start read";
        seen += e.document.path().empty() ? ", untitled" : ", on the pipe";
        e.shell.events.clear();
        // No answer is queued: the refused start left an unchanged new pattern, so open asks only
        // for the path.
        e.prompts.paths = {pipe};
        e.run([&] { e.document.open(); });
        seen += e.shell.events == std::vector{refused} ? ", open refused" : ", open read";
        return seen;
    });
    ::close(writer);
    EXPECT_EQ(result, "start refused, untitled, open refused");
}

// What leaving a changed pattern does for each answer, with and without a file.
struct LeaveCase {
    const char* name;
    bool hasfile;
    std::deque<Unsaved> answers;
    // Names within the scratch folder, or nullopt for a cancelled dialog.
    std::deque<std::optional<std::string>> paths;
    bool leaves;
    std::vector<std::string> asked;
    bool stored; // the riff is in a file afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class Leaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(Leaving, AsksAndKeepsOrStoresTheChanges) {
    const LeaveCase& c = GetParam();
    Editing e;
    const std::string file = e.dir.path(c.hasfile ? "riff.pat" : "");
    e.startedit(c.hasfile ? file : "");
    editriff(e.m);
    e.prompts.answers = c.answers;
    // The table cannot hold full paths, since each test's scratch folder exists only once its
    // Editing does; a cancelled dialog passes through as nullopt.
    for (const auto& path : c.paths)
        e.prompts.paths.push_back(path ? std::optional(e.dir.path(*path)) : std::nullopt);
    bool leaves = false;
    e.run([&] { leaves = e.document.mayleave(true); });
    EXPECT_EQ(leaves, c.leaves);
    std::vector<std::string> asked = c.asked;
    for (std::string& question : asked)
        if (question.rfind("save as ", 0) == 0 && c.hasfile) question = "save as " + file;
    EXPECT_EQ(e.prompts.asked, asked);
    // Discard allows leaving but does not mark the pattern as stored, so changed() stays true in
    // that case too.
    EXPECT_EQ(e.document.changed(), !c.stored);
    // Starting creates no file, so the folder has an entry only if the answers led to a save.
    EXPECT_EQ(!e.dir.names().empty(), c.stored);
}

// Without a file, "save" leads to a second question, and cancelling that one counts as staying:
// mayleave returns false and nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Document, Leaving,
    ::testing::Values(
        LeaveCase{"GoBack", true, {Unsaved::goback}, {}, false, {"save? riff.pat"}, false},
        LeaveCase{"Discard", true, {Unsaved::discard}, {}, true, {"save? riff.pat"}, false},
        LeaveCase{"SaveToItsFile", true, {Unsaved::save}, {}, true, {"save? riff.pat"}, true},
        LeaveCase{"SaveAsksForAFile",
                  false,
                  {Unsaved::save},
                  {"named.pat"},
                  true,
                  {"save? Untitled", "save as Untitled.pat"},
                  true},
        LeaveCase{"SaveCancelled",
                  false,
                  {Unsaved::save},
                  {std::nullopt},
                  false,
                  {"save? Untitled", "save as Untitled.pat"},
                  false}),
    testsupport::CaseName());

TEST(Document, AFailedSaveKeepsTheWindowAndItsChanges) {
    Editing e;
    // Starting in a folder that does not exist raises no error: the events checked below hold only
    // the one from saving.
    e.startedit(e.dir.path("none/riff.pat"));
    editriff(e.m);
    e.prompts.answers = {Unsaved::save};
    // Optional, to tell a mayleave that returned false from one that threw: it gets a value only
    // if the call returns.
    std::optional<bool> leaves;
    e.run([&] { leaves = e.document.mayleave(true); });
    EXPECT_FALSE(leaves.has_value()); // the failure abandons the handler that would leave
    EXPECT_EQ(e.shell.events,
              std::vector{error("Can't save 'riff.pat': the folder it is in does not exist.")});
    EXPECT_TRUE(e.document.changed());
}

// A device keeps nothing: saving onto one is refused, and the changes stay unsaved.
TEST(Document, SavingOntoADeviceIsRefused) {
    Editing e;
    e.startedit(e.dir.path("riff.pat"));
    editriff(e.m);
    e.prompts.paths = {std::string("/dev/null")};
    e.run([&] { e.document.saveas(); });
    EXPECT_EQ(e.shell.events, std::vector{error("Can't save 'null': it is a device, not a file.")});
    EXPECT_TRUE(e.document.changed());
    // A refused "save as" leaves the document on its old path, so the next save still goes to
    // riff.pat.
    EXPECT_EQ(e.document.path(), e.dir.path("riff.pat"));
}

TEST(Document, TheHostsPatternIsOnlyDiscardedOrKept) {
    Editing e;
    e.starthost();
    // Makes the pattern as started the state to compare with; until editriff changes it, mayleave
    // asks nothing.
    e.document.markstored();
    EXPECT_TRUE(e.document.mayleave(false));
    EXPECT_TRUE(e.prompts.asked.empty());
    editriff(e.m);
    // One answer for each of the three mayleave calls below, in that order.
    e.prompts.answers = {Unsaved::save, Unsaved::goback, Unsaved::discard};
    EXPECT_FALSE(e.document.mayleave(false)); // "save" is not offered: nothing is stored
    EXPECT_FALSE(e.document.mayleave(false));
    EXPECT_TRUE(e.document.mayleave(false));
    EXPECT_EQ(e.prompts.asked, std::vector<std::string>(3, "discard? bar.pat"));
    EXPECT_TRUE(e.dir.names().empty());
}

TEST(Document, NewAndOpenAskFirstAndStartAFreshHistory) {
    Editing e;
    writepattern(e.dir.path("other.pat"), currentrecords());
    e.startedit(e.dir.path("riff.pat"));
    editriff(e.m);
    e.prompts.answers = {Unsaved::goback};
    EXPECT_FALSE(e.document.newpattern());
    // Going back leaves even the unvalidated text in the speed field as it was typed.
    EXPECT_EQ(e.m.view.speedtext, "400");

    e.prompts.answers = {Unsaved::discard};
    EXPECT_TRUE(e.document.newpattern());
    EXPECT_EQ(e.document.name(), "Untitled");
    EXPECT_FALSE(e.document.changed());
    EXPECT_EQ(e.m.view.speedtext, "120");
    EXPECT_EQ(e.m.view.label(1), "-");
    // editriff had switched to steel, so this shows that the settings are reset along with the
    // steps.
    EXPECT_TRUE(e.m.settings.nylon);

    e.prompts.paths = {e.dir.path("other.pat")};
    EXPECT_TRUE(e.document.open()); // nothing changed: no question
    // Going back and discarding each cost one question about riff.pat. The new pattern has no file
    // and thus no folder, so the open dialog is offered "." instead.
    EXPECT_EQ(e.prompts.asked,
              (std::vector<std::string>{"save? riff.pat", "save? riff.pat", "open in ."}));
    EXPECT_EQ(e.document.name(), "other.pat");
}

// A known sound extension wins over the type passed in, whatever its case; with another extension,
// or none, the type passed in decides.
TEST(ExportAudio, TheNameChoosesTheFormatOrTheDialogsTypeDoes) {
    EXPECT_EQ(soundformatfor("a.flac", OutputFormat::wav), OutputFormat::flac);
    EXPECT_EQ(soundformatfor("a.AIFF", OutputFormat::wav), OutputFormat::aiff);
    EXPECT_EQ(soundformatfor("a.mid", OutputFormat::flac), OutputFormat::flac);
    EXPECT_EQ(soundformatfor("a", OutputFormat::aiff), OutputFormat::aiff);
}

// A name whose extension belies the file's format is refused, and nothing is written.
TEST(ExportAudio, ANameOfAnotherFormatIsRefused) {
    Editing e;
    e.startedit(e.dir.path("riff.pat"));
    e.run([&] { exportaudio(e.m, e.dir.path("riff.mp3"), OutputFormat::wav); });
    // .flac is a valid ending in itself, but the format asked for is wav, and the two have to
    // agree.
    e.run([&] { exportaudio(e.m, e.dir.path("riff.flac"), OutputFormat::wav); });
    e.run([&] { exportmidi(e.m, e.dir.path("riff.mp3")); });
    EXPECT_EQ(
        e.shell.events,
        (std::vector{
            error("Can't export 'riff.mp3': a sound file's name ends in .wav, .flac or .aiff."),
            error("Can't export 'riff.flac': a sound file's name ends in .wav, .flac or .aiff."),
            error("Can't export 'riff.mp3': a MIDI file's name ends in .mid or .midi.")}));
    EXPECT_TRUE(e.dir.names().empty());
}

TEST(ExportAudio, RefusesThePatternFileAndWritesNothingOnAFailure) {
    Editing e;
    e.startedit(e.dir.path("riff.pat"));
    // Saved first, so that there is a file to protect and bytes to compare after the refused
    // export.
    e.run([&] { e.document.save(); });
    const std::vector<std::uint8_t> stored = filebytes(e.dir.path("riff.pat"));
    e.run([&] { exportaudio(e.m, e.dir.path("riff.pat"), OutputFormat::wav); });
    e.run([&] { exportaudio(e.m, e.dir.path("none/riff.wav"), OutputFormat::wav); });
    // riff.pat is refused for being the document's own file, not for its ending: the message
    // differs from the one a wrong extension gets.
    EXPECT_EQ(e.shell.events,
              (std::vector{error("File access denied."), error("Invalid filename.")}));
    EXPECT_EQ(filebytes(e.dir.path("riff.pat")), stored);
    EXPECT_TRUE(e.dir.names() == std::vector<std::string>{"riff.pat"});
}

} // namespace
} // namespace plectora
