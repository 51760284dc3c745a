#pragma once
// Undo and redo over every edit, without a limit while the editor is open.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/editor/EditCommand.h"

namespace game {

struct EditLevel;

class EditHistory {
  public:
    // Applies the command and keeps it; the edits that were undone are dropped.
    void perform(EditLevel& level, std::unique_ptr<EditCommand> command);
    bool undo(EditLevel& level);
    bool redo(EditLevel& level);
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < commands_.size(); }
    const EditCommand* nextUndo() const { return canUndo() ? commands_[done_ - 1].get() : nullptr; }
    const EditCommand* nextRedo() const { return canRedo() ? commands_[done_].get() : nullptr; }
    // Ends folding: the next edit starts a command of its own even with the same key (the mouse let go).
    void seal() { sealed_ = true; }
    void clear();
    // Names the level's present state: equal values mean the same edits are in force.
    std::uint64_t state() const { return done_ == 0 ? 0 : ids_[done_ - 1]; }

  private:
    std::vector<std::unique_ptr<EditCommand>> commands_;
    std::vector<std::uint64_t> ids_;
    size_t done_ = 0;
    bool sealed_ = true;
    std::uint64_t nextId_ = 1;
};

}  // namespace game
