#include "game/editor/EditHistory.h"

#include "game/editor/EditLevel.h"

namespace game {

void EditHistory::perform(EditLevel& level, std::unique_ptr<EditCommand> command) {
    command->apply(level);
    commands_.resize(done_);
    ids_.resize(done_);
    // A folded edit is a new state too: a proof of the old one no longer holds.
    if (!sealed_ && done_ > 0 && commands_[done_ - 1]->merge(*command)) {
        ids_[done_ - 1] = nextId_++;
        return;
    }
    commands_.push_back(std::move(command));
    ids_.push_back(nextId_++);
    done_ = commands_.size();
    sealed_ = false;
}

bool EditHistory::undo(EditLevel& level) {
    if (!canUndo()) return false;
    commands_[--done_]->revert(level);
    sealed_ = true;
    return true;
}

bool EditHistory::redo(EditLevel& level) {
    if (!canRedo()) return false;
    commands_[done_++]->apply(level);
    sealed_ = true;
    return true;
}

void EditHistory::clear() {
    commands_.clear();
    ids_.clear();
    done_ = 0;
    sealed_ = true;
}

}  // namespace game
