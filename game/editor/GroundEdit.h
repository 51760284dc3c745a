#pragma once
// An edit of the ground line: the points before and after it.
#include <vector>

#include "game/editor/EditCommand.h"
#include "game/editor/EditLevel.h"

namespace game {

class GroundEdit : public EditCommand {
  public:
    // `mergeKey` non-empty lets later edits with the same key fold in (one drag of one point).
    GroundEdit(std::string label, std::vector<GroundPoint> before, std::vector<GroundPoint> after,
               std::string mergeKey = {});
    void apply(EditLevel& level) const override;
    void revert(EditLevel& level) const override;
    const std::string& label() const override { return label_; }
    bool merge(const EditCommand& later) override;

  private:
    std::string label_;
    std::vector<GroundPoint> before_, after_;
    std::string mergeKey_;
};

}  // namespace game
