#pragma once
// An edit of one placed thing: it as it was (none when placed) and as it is after (none when deleted),
// at its place in the list.
#include <optional>

#include "game/editor/EditCommand.h"
#include "game/editor/EditLevel.h"

namespace game {

class ItemEdit : public EditCommand {
  public:
    ItemEdit(std::string label, int index, std::optional<EditItem> before, std::optional<EditItem> after,
             std::string mergeKey = {});
    void apply(EditLevel& level) const override;
    void revert(EditLevel& level) const override;
    const std::string& label() const override { return label_; }
    bool merge(const EditCommand& later) override;

  private:
    static void put(EditLevel& level, int index, const std::optional<EditItem>& from,
                    const std::optional<EditItem>& to);
    std::string label_;
    int index_;
    std::optional<EditItem> before_, after_;
    std::string mergeKey_;
};

}  // namespace game
