/*
 * Holds undo and redo as two stacks of steps and moves a step from one to the other as it is
 * undone or redone. record compares the model's state with current_, the state the last call left,
 * and either extends the open gesture's step or pushes a new one. undo and redo restore a state
 * through put, which brings current_ in line again.
 */
#include "commands/edithistory.h"

namespace plectora {
namespace {

std::string caption(std::string_view verb, const std::string* label) {
    std::string text(verb);
    if (label != nullptr) text += " " + *label;
    return text;
}

} // namespace

void EditHistory::clear() {
    undo_.clear();
    redo_.clear();
    gestureredo_.clear();
    current_ = takeeditstate(m_);
    gesturestep_ = false;
}

void EditHistory::record(std::string_view label) {
    EditState now = takeeditstate(m_);
    // gesturestep_ is true only while the gesture's step is at the back of undo_, since undo, redo
    // and clear all reset it; back() therefore always has a step to return.
    if (gesturestep_ && undo_.back().label == label) {
        Step& step = undo_.back();
        step.after = now;
        // A drag back to where it began has changed nothing, and what could be redone before
        // it can be again.
        if (samestoredstate(step.after, step.before)) {
            undo_.pop_back();
            redo_ = std::move(gestureredo_);
            gesturestep_ = false;
        }
    } else if (!samestoredstate(now, current_)) {
        undo_.push_back({std::string(label), current_, now});
        gestureredo_ = std::move(redo_);
        redo_.clear();
        gesturestep_ = gesture_;
    }
    current_ = std::move(now);
}

void EditHistory::begingesture() {
    gesture_ = true;
    gesturestep_ = false;
}

void EditHistory::endgesture() {
    gesture_ = false;
    gesturestep_ = false;
    gestureredo_.clear();
}

std::string EditHistory::undocaption() const {
    return caption("Undo", canundo() ? &undo_.back().label : nullptr);
}

std::string EditHistory::redocaption() const {
    return caption("Redo", canredo() ? &redo_.back().label : nullptr);
}

void EditHistory::undo() {
    if (!canundo()) return;
    // The step changes stacks first because put gets a reference to its new place; put touches
    // neither stack.
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    put(redo_.back().before);
}

void EditHistory::redo() {
    if (!canredo()) return;
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    put(undo_.back().after);
}

void EditHistory::put(const EditState& state) {
    puteditstate(m_, state);
    current_ = takeeditstate(m_);
    gesturestep_ = false;
}

} // namespace plectora
