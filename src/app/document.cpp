/*
 * Ties the edited pattern to its file by comparing bytes: stored_ keeps what the window would have
 * stored when markstored last ran, and a difference from that now means unsaved changes. Commands
 * that replace the pattern pass through mayleave first, then reach load or startnew. store, load
 * and startnew each set the path and end with markstored, so path and snapshot move together.
 */
#include "app/document.h"

#include "app/documentfailure.h"
#include "app/programflow.h"
#include "app/storedpattern.h"
#include "editor/editing.h"
#include "fileio/pathparts.h"
#include "view/editstate.h"
#include <filesystem>

namespace plectora {

std::string PatternDocument::name() const {
    return path().empty() ? "Untitled" : std::filesystem::path(path()).filename().string();
}

// Compares contents rather than counting edits, so an edit that is put back by hand is no change.
bool PatternDocument::changed() const {
    return storedbytes(m_) != stored_;
}

void PatternDocument::markstored() {
    stored_ = storedbytes(m_);
}

bool PatternDocument::save() {
    if (path().empty()) return saveas();
    store(path());
    return true;
}

bool PatternDocument::saveas() {
    const std::optional<std::string> chosen =
        prompts_.asksavepath(path().empty() ? name() + ".pat" : path());
    if (!chosen) return false;
    store(*chosen);
    return true;
}

bool PatternDocument::mayleave(bool cansave) {
    if (!changed()) return true;
    switch (prompts_.askunsaved(name(), cansave)) {
    case Unsaved::save:
        // When cansave is false, an answer of save counts as going back. A cancelled Save As gives
        // false here too, so the caller stops and the pattern stays.
        return cansave && save();
    case Unsaved::discard:
        return true;
    case Unsaved::goback:
        break;
    }
    return false;
}

bool PatternDocument::newpattern() {
    if (!mayleave(true)) return false;
    startnew("");
    return true;
}

bool PatternDocument::open() {
    if (!mayleave(true)) return false;
    const std::optional<std::string> chosen = prompts_.askopenpath(folderof(path()));
    if (!chosen) return false;
    opennamed(*chosen);
    return true;
}

bool PatternDocument::openfile(const std::string& path) {
    if (!mayleave(true)) return false;
    opennamed(path);
    return true;
}

bool PatternDocument::openasnew(const std::string& path) {
    if (!mayleave(true)) return false;
    opennamed(path);
    // Must follow the load, which has just set this path. With it empty, save() turns into Save
    // As.
    m_.host.patternfile.clear();
    return true;
}

void PatternDocument::opennamed(const std::string& path) {
    namingfailures(DocumentAction::open, path, [&] { load(path); });
}

// Written as Render and go writes the pattern file: the fields validated first.
void PatternDocument::store(const std::string& path) {
    validatefields(m_);
    namingfailures(DocumentAction::save, path,
                   [&] { writepatternfile(path, m_.pattern, windowsettings(m_)); });
    // Reached only when the write did not throw, so a failed save keeps the old path and snapshot.
    m_.host.patternfile = path;
    markstored();
}

// Read into a model of its own first, so that a file that fails half-way changes nothing.
void PatternDocument::load(const std::string& path) {
    // Built on the window's own shell, so that the version messages loadpattern may raise have
    // somewhere to go.
    MainModel loaded(m_.shell);
    loaded.host.patternfile = path;
    loadpattern(loaded);
    EditState state = takeeditstate(loaded);
    state.settings.currentstep = 1;
    puteditstate(m_, state);
    m_.host.patternfile = path;
    markstored();
}

void PatternDocument::startnew(const std::string& path) {
    EditState state;
    defaultpattern(state.pattern);
    const MainView shown;
    state.speedtext = shown.speedtext;
    state.shuffletext = shown.shuffletext;
    state.settings.loopmode = true;
    state.settings.nylon = true;
    state.settings.currentstep = 1;
    puteditstate(m_, state);
    m_.host.patternfile = path;
    markstored();
}

void initedit(MainModel& m, PatternDocument& document, const std::string& path) {
    if (m.started) return;
    m.started = true;
    prepareeditor(m);
    // Runs before the file is read: if load throws, the default pattern stays with an empty path,
    // and Save then asks for a name instead of writing over the unreadable file.
    document.startnew("");
    // With an error code passed in, a check that fails gives false instead of throwing, and the
    // default pattern takes path.
    std::error_code error;
    if (std::filesystem::exists(path, error))
        namingfailures(DocumentAction::open, path, [&] { document.load(path); });
    else
        document.startnew(path);
}

} // namespace plectora
