#pragma once
// An edit of what the level says of itself: its name, author and world.
#include "game/editor/EditCommand.h"
#include "game/editor/EditLevel.h"

namespace game {

class InfoEdit : public EditCommand {
  public:
    InfoEdit(std::string label, LevelInfo before, LevelInfo after);
    void apply(EditLevel& level) const override;
    void revert(EditLevel& level) const override;
    const std::string& label() const override { return label_; }
    bool merge(const EditCommand&) override { return false; }

  private:
    std::string label_;
    LevelInfo before_, after_;
};

}  // namespace game
