/*
 * Keeps done steps below done_ and undone ones from it upwards; undo and redo move that count
 * before they call the step.
 */
#include "toolbox/UndoRedoStack.h"

namespace toolbox {

void UndoRedoStack::Add(Step undo, Step redo) {
    CutOff();
    entries_.push_back({std::move(undo), std::move(redo)});
    done_ = entries_.size();
}

void UndoRedoStack::AddAndDo(Step undo, Step redo) {
    Add(std::move(undo), redo);
    if (redo) redo();
}

void UndoRedoStack::Undo() {
    if (!CanUndo()) return;
    Step undo = entries_[done_ - 1].undo;  // a copy: the step may change the stack
    --done_;
    if (undo) undo();
}

void UndoRedoStack::Redo() {
    if (!CanRedo()) return;
    ++done_;
    // Copied, since the step may add entries and so move or drop this one.
    Step redo = entries_[done_ - 1].redo;
    if (redo) redo();
}

void UndoRedoStack::CutOff() {
    entries_.resize(done_);
}

}  // namespace toolbox
