#include "game/editor/ItemEdit.h"

namespace game {

ItemEdit::ItemEdit(std::string label, int index, std::optional<EditItem> before,
                   std::optional<EditItem> after, std::string mergeKey)
    : label_(std::move(label)),
      index_(index),
      before_(std::move(before)),
      after_(std::move(after)),
      mergeKey_(std::move(mergeKey)) {}

void ItemEdit::put(EditLevel& level, int index, const std::optional<EditItem>& from,
                   const std::optional<EditItem>& to) {
    auto at = level.items.begin() +
              std::min<std::ptrdiff_t>(index, static_cast<std::ptrdiff_t>(level.items.size()));
    if (from && to) {
        level.items[static_cast<size_t>(level.indexOf(from->id))] = *to;
    } else if (from) {
        level.items.erase(level.items.begin() + level.indexOf(from->id));
    } else if (to) {
        level.items.insert(at, *to);
        level.nextId = std::max(level.nextId, to->id + 1);
    }
}

void ItemEdit::apply(EditLevel& level) const {
    put(level, index_, before_, after_);
}

void ItemEdit::revert(EditLevel& level) const {
    put(level, index_, after_, before_);
}

bool ItemEdit::merge(const EditCommand& later) {
    auto* e = dynamic_cast<const ItemEdit*>(&later);
    if (!e || mergeKey_.empty() || e->mergeKey_ != mergeKey_ || !after_ || !e->before_ || !e->after_ ||
        e->before_->id != after_->id)
        return false;
    after_ = e->after_;
    return true;
}

}  // namespace game
