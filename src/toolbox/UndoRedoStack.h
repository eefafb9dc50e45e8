// A linear history of undoable steps. Adding a step cuts off the steps that were undone; undo and redo beyond the
// ends do nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace toolbox {

class UndoRedoStack {
public:
    using Step = std::function<void()>;

    // Does not call either function.
    void Add(Step undo, Step redo);
    // Add, then calls the redo.
    void AddAndDo(Step undo, Step redo);
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < entries_.size(); }
    void Undo();
    void Redo();
    // Drops the steps above the done count.
    void CutOff();
    std::size_t GetCount() const { return entries_.size(); }
    std::size_t GetDoneCount() const { return done_; }

private:
    struct Entry {
        Step undo;
        Step redo;
    };
    std::vector<Entry> entries_;
    std::size_t done_ = 0;
};

}  // namespace toolbox
