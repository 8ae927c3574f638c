#pragma once
// Where the pattern being edited lives and whether the window holds changes that the file does
// not: the editing mode's New, Open, Save and Save As, and the question before a change is
// dropped, which the host mode asks too before a close from outside.
#include "pattern/patternfile.h"
#include "view/mainmodel.h"
#include <optional>
#include <string>

namespace plectora {

enum class Unsaved { save, discard, goback };

// What the document asks the user; the windowing layer shows it.
class DocumentPrompts {
public:
    virtual ~DocumentPrompts() = default;
    // Changes of the pattern name would be lost: store them (offered only when cansave),
    // drop them, or go back to the window.
    virtual Unsaved askunsaved(const std::string& name, bool cansave) = 0;
    // The file to store the pattern in, or to open; nothing when the user cancels.
    virtual std::optional<std::string> asksavepath(const std::string& suggestion) = 0;
    virtual std::optional<std::string> askopenpath(const std::string& folder) = 0;
};

class PatternDocument {
public:
    PatternDocument(MainModel& m, DocumentPrompts& prompts) : m_(m), prompts_(prompts) {}

    // The pattern file (the host's, or the one opened or saved); empty before the first save.
    const std::string& path() const { return m_.host.patternfile; }
    // The file's name without its folder, or "Untitled".
    std::string name() const;
    // The window holds something that Render and go or Save would store differently.
    bool changed() const;
    // What the window holds now is what its file holds.
    void markstored();

    // Each is false when the user went back; a file that cannot be read or written throws
    // an error naming the file and why (documentfailure.h) and leaves the window's pattern
    // and its file as they were.
    bool save();   // to the file, or as Save As for a pattern without one
    bool saveas(); // to a file the user names
    // Before a change is dropped: asks when there is one; true when the caller may go on.
    bool mayleave(bool cansave);
    bool newpattern(); // the default pattern, without a file
    bool open();       // a file the user names
    // The file at path (one dropped on the window, a recent one), after the question.
    bool openfile(const std::string& path);
    // The pattern of the file at path without the file (a factory pattern), after the
    // question: Save asks where it goes, so that the file itself is never written over.
    bool openasnew(const std::string& path);

    // The pattern of path into the window, as start-up loads it; nothing changes when the
    // file cannot be read.
    void load(const std::string& path);
    // The default pattern, to be stored at path (empty: without a file).
    void startnew(const std::string& path);

private:
    void store(const std::string& path);
    void opennamed(const std::string& path);

    MainModel& m_;
    DocumentPrompts& prompts_;
    PatternBytes stored_{};
};

// The editing mode's start-up, run once when the main window first becomes active: the
// window prepared as start-up prepares it, then the pattern file at path if there is one,
// else the default pattern to be stored there. A file that cannot be read is reported after
// the window shows the default pattern without a file.
void initedit(MainModel& m, PatternDocument& document, const std::string& path);

} // namespace plectora
