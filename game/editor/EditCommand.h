#pragma once
// One edit of the level, which can be done, undone and done again.
#include <memory>
#include <string>

namespace game {

struct EditLevel;

class EditCommand {
  public:
    virtual ~EditCommand() = default;
    virtual void apply(EditLevel& level) const = 0;
    virtual void revert(EditLevel& level) const = 0;
    // What the undo line shows: "Move point", "Place CheckPoint", ...
    virtual const std::string& label() const = 0;
    // Folds a later edit of the same thing into this one (a drag is one edit); false when it cannot.
    virtual bool merge(const EditCommand& later) = 0;
};

}  // namespace game
