#pragma once
// The edits a player can make, each one command in the history: the ground's points, the things placed,
// the level's name. Snapping is applied here, so the mouse, the keys and the script snap alike.
#include <optional>
#include <string>

#include "game/editor/EditHistory.h"
#include "game/editor/EditLevel.h"

namespace game {

class LevelEditor {
  public:
    explicit LevelEditor(EditLevel level = {});

    const EditLevel& level() const { return level_; }
    EditHistory& history() { return history_; }
    const EditHistory& history() const { return history_; }

    // Grid snap (0 is off) for points and placed things; on the ground, things sit on the line below them.
    float grid = 0;
    bool snapToGround = true;

    // Ground. addPoint keeps the line left to right: a point lands between the ones either side of it.
    int addPoint(float x, float y);
    bool movePoint(int index, float x, float y);
    bool deletePoint(int index);
    bool setRound(int index, bool round);
    bool setGapAfter(int index, bool gap);
    int nearestPoint(float x, float y, float within) const;  // -1 when none is that close

    // Things. place returns the new item's id (0 for an unknown kind).
    int place(const std::string& kind, float x, float y);
    bool move(int id, float x, float y);
    bool rotate(int id, float degrees);
    bool scale(int id, float sx, float sy);
    int copy(int id, float dx, float dy);  // the copy's id
    bool remove(int id);
    bool setParam(int id, const std::string& key, float value);
    int nearestItem(float x, float y, float within) const;  // id, 0 when none

    bool setInfo(const LevelInfo& info);

    bool undo() { return history_.undo(level_); }
    bool redo() { return history_.redo(level_); }
    // One gesture ends: the next edit of the same thing is a command of its own.
    void endGesture() { history_.seal(); }

    // The ground's height under x (the segment's line there), none over a gap or past the ends.
    std::optional<float> groundAt(float x) const;
    // Where a placed thing of this kind rests: x and y on the grid, y on the ground below when snapping.
    void snap(const std::string& kind, float& x, float& y) const;
    // The defaults a kind starts with: sizes for boxes, a moving obstacle's motion, a coin line's length.
    static EditItem defaults(const std::string& kind);

  private:
    bool editItem(int id, const std::string& label, const EditItem& after, const std::string& mergeKey);
    float snapped(float v) const;
    EditLevel level_;
    EditHistory history_;
};

}  // namespace game
