#include "game/editor/GroundEdit.h"

namespace game {

GroundEdit::GroundEdit(std::string label, std::vector<GroundPoint> before, std::vector<GroundPoint> after,
                       std::string mergeKey)
    : label_(std::move(label)),
      before_(std::move(before)),
      after_(std::move(after)),
      mergeKey_(std::move(mergeKey)) {}

void GroundEdit::apply(EditLevel& level) const {
    level.ground = after_;
}

void GroundEdit::revert(EditLevel& level) const {
    level.ground = before_;
}

bool GroundEdit::merge(const EditCommand& later) {
    auto* g = dynamic_cast<const GroundEdit*>(&later);
    if (!g || mergeKey_.empty() || g->mergeKey_ != mergeKey_) return false;
    after_ = g->after_;
    return true;
}

}  // namespace game
