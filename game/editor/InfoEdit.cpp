#include "game/editor/InfoEdit.h"

namespace game {

InfoEdit::InfoEdit(std::string label, LevelInfo before, LevelInfo after)
    : label_(std::move(label)), before_(std::move(before)), after_(std::move(after)) {}

void InfoEdit::apply(EditLevel& level) const {
    level.info = after_;
}

void InfoEdit::revert(EditLevel& level) const {
    level.info = before_;
}

}  // namespace game
