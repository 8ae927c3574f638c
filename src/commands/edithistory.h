#pragma once
// Undo and redo over whole edit states. A step holds the state before and after one edit; the
// state "before" is the one the last step (or the start) left, so that typing in a field,
// which no handler sees, belongs to the step of the handler that validates it.
#include "view/editstate.h"
#include "view/mainmodel.h"
#include <string>
#include <string_view>
#include <vector>

namespace plectora {

class EditHistory {
public:
    explicit EditHistory(MainModel& m) : m_(m), current_(takeeditstate(m)) {}

    // Forgets every step: the model's state now is as far back as undo goes.
    void clear();

    // Runs one handler and records what it changed as one step.
    template <class Handler> void edit(std::string_view label, Handler&& handler) {
        handler();
        record(label);
    }
    // Records the change since the last step as a step named label; a change of nothing adds
    // no step, and a new step drops the steps that could be redone.
    void record(std::string_view label);

    // Between the two, the records of one label make one step: a drag of a bar, the press and
    // release of a note entry.
    void begingesture();
    void endgesture();

    bool canundo() const { return !undo_.empty(); }
    bool canredo() const { return !redo_.empty(); }
    // "Undo Clear pattern", or "Undo" with nothing to undo; likewise for redo.
    std::string undocaption() const;
    std::string redocaption() const;

    // Put back the state before the last step, or after the last undone one, and redraw it.
    void undo();
    void redo();

private:
    struct Step {
        std::string label;
        EditState before;
        EditState after;
    };

    void put(const EditState& state);

    MainModel& m_;
    EditState current_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    std::vector<Step> gestureredo_; // what the open gesture's step dropped from redo_
    bool gesture_ = false;
    bool gesturestep_ = false; // the last step was made in the open gesture
};

} // namespace plectora
