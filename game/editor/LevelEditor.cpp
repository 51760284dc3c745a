#include "game/editor/LevelEditor.h"

#include <cmath>
#include <memory>

#include "game/editor/GroundEdit.h"
#include "game/editor/InfoEdit.h"
#include "game/editor/ItemEdit.h"

namespace game {

LevelEditor::LevelEditor(EditLevel level) : level_(std::move(level)) {}

float LevelEditor::snapped(float v) const {
    return grid > 0 ? std::round(v / grid) * grid : v;
}

int LevelEditor::addPoint(float x, float y) {
    x = snapped(x);
    y = snapped(y);
    auto after = level_.ground;
    size_t at = 0;
    while (at < after.size() && after[at].x <= x) ++at;
    GroundPoint p{x, y};
    // A point put into a gap splits it: the gap goes on after the new point.
    if (at > 0 && after[at - 1].gapAfter && at < after.size()) p.gapAfter = true;
    after.insert(after.begin() + static_cast<std::ptrdiff_t>(at), p);
    history_.perform(level_, std::make_unique<GroundEdit>("Add point", level_.ground, after));
    return static_cast<int>(at);
}

bool LevelEditor::movePoint(int index, float x, float y) {
    if (index < 0 || index >= static_cast<int>(level_.ground.size())) return false;
    auto after = level_.ground;
    auto& p = after[static_cast<size_t>(index)];
    p.x = snapped(x);
    p.y = snapped(y);
    // A point keeps its place in the line: it cannot be dragged past its neighbours.
    if (index > 0) p.x = std::max(p.x, after[static_cast<size_t>(index) - 1].x + 0.01f);
    if (index + 1 < static_cast<int>(after.size()))
        p.x = std::min(p.x, after[static_cast<size_t>(index) + 1].x - 0.01f);
    history_.perform(level_, std::make_unique<GroundEdit>("Move point", level_.ground, after,
                                                          "point " + std::to_string(index)));
    return true;
}

bool LevelEditor::deletePoint(int index) {
    if (index < 0 || index >= static_cast<int>(level_.ground.size())) return false;
    auto after = level_.ground;
    after.erase(after.begin() + index);
    history_.perform(level_, std::make_unique<GroundEdit>("Delete point", level_.ground, after));
    return true;
}

bool LevelEditor::setRound(int index, bool round) {
    if (index < 0 || index >= static_cast<int>(level_.ground.size())) return false;
    auto after = level_.ground;
    after[static_cast<size_t>(index)].round = round;
    history_.perform(
        level_, std::make_unique<GroundEdit>(round ? "Round point" : "Sharp point", level_.ground, after));
    return true;
}

bool LevelEditor::setGapAfter(int index, bool gap) {
    if (index < 0 || index + 1 >= static_cast<int>(level_.ground.size())) return false;
    auto after = level_.ground;
    after[static_cast<size_t>(index)].gapAfter = gap;
    history_.perform(level_, std::make_unique<GroundEdit>(gap ? "Gap" : "Close gap", level_.ground, after));
    return true;
}

int LevelEditor::nearestPoint(float x, float y, float within) const {
    int best = -1;
    float bestD = within * within;
    for (size_t i = 0; i < level_.ground.size(); ++i) {
        float dx = level_.ground[i].x - x, dy = level_.ground[i].y - y;
        if (dx * dx + dy * dy <= bestD) {
            bestD = dx * dx + dy * dy;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::optional<float> LevelEditor::groundAt(float x) const {
    const auto& g = level_.ground;
    for (size_t i = 0; i + 1 < g.size(); ++i) {
        if (x < g[i].x || x > g[i + 1].x) continue;
        if (g[i].gapAfter) return std::nullopt;
        float span = g[i + 1].x - g[i].x;
        float t = span > 0 ? (x - g[i].x) / span : 0;
        return g[i].y + t * (g[i + 1].y - g[i].y);
    }
    return std::nullopt;
}

void LevelEditor::snap(const std::string& kind, float& x, float& y) const {
    x = snapped(x);
    y = snapped(y);
    // Gates and the start stand on the ground; boxes and props may float (a hanging sign, a fall zone).
    bool standing = kind == EditItem::kStart || kind == EditItem::kCheckPoint || kind == EditItem::kFinish;
    if (snapToGround && standing)
        if (auto g = groundAt(x)) y = *g;
}

EditItem LevelEditor::defaults(const std::string& kind) {
    EditItem it;
    it.kind = kind;
    if (kind == EditItem::kFallZone) {
        it.scaleX = 8;
        it.scaleY = 3;
    } else if (kind == EditItem::kObstacle || kind == EditItem::kMovingObstacle) {
        it.scaleX = 1.2f;
        it.scaleY = 0.8f;
        if (kind == EditItem::kMovingObstacle)
            it.params = {{"moveX", 0.0},  {"moveY", 1.5}, {"speedX", 0.0},
                         {"speedY", 1.0}, {"swing", 0.0}, {"swingSpeed", 0.0}};
    } else if (kind == EditItem::kCoins) {
        it.params = {{"length", 8.0}, {"count", 5.0}};
    }
    return it;
}

int LevelEditor::place(const std::string& kind, float x, float y) {
    static const char* kKinds[] = {EditItem::kStart,    EditItem::kCheckPoint, EditItem::kFinish,
                                   EditItem::kFallZone, EditItem::kObstacle,   EditItem::kMovingObstacle,
                                   EditItem::kCoins};
    bool known = kind.rfind(EditItem::kPropPrefix, 0) == 0 && kind.size() > 5;
    for (const char* k : kKinds) known |= kind == k;
    if (!known) return 0;
    EditItem it = defaults(kind);
    snap(kind, x, y);
    it.x = x;
    it.y = y;
    it.id = level_.nextId;
    // One start and one finish: placing another moves the one there is.
    if (kind == EditItem::kStart || kind == EditItem::kFinish)
        if (const EditItem* old = level_.firstOf(kind)) {
            int id = old->id;
            move(id, it.x, it.y);
            return id;
        }
    history_.perform(level_, std::make_unique<ItemEdit>(
                                 "Place " + kind, static_cast<int>(level_.items.size()), std::nullopt, it));
    return it.id;
}

bool LevelEditor::editItem(int id, const std::string& label, const EditItem& after,
                           const std::string& mergeKey) {
    int index = level_.indexOf(id);
    if (index < 0) return false;
    history_.perform(level_,
                     std::make_unique<ItemEdit>(label, index, level_.items[static_cast<size_t>(index)], after,
                                                mergeKey + " " + std::to_string(id)));
    return true;
}

bool LevelEditor::move(int id, float x, float y) {
    const EditItem* it = level_.item(id);
    if (!it) return false;
    EditItem after = *it;
    snap(after.kind, x, y);
    after.x = x;
    after.y = y;
    return editItem(id, "Move " + after.kind, after, "move");
}

bool LevelEditor::rotate(int id, float degrees) {
    const EditItem* it = level_.item(id);
    if (!it || !std::isfinite(degrees)) return false;
    EditItem after = *it;
    after.rotation = std::fmod(degrees, 360.f);
    return editItem(id, "Rotate " + after.kind, after, "rotate");
}

bool LevelEditor::scale(int id, float sx, float sy) {
    const EditItem* it = level_.item(id);
    // A zero or negative size would turn a collider inside out.
    if (!it || !(sx > 0.05f) || !(sy > 0.05f) || sx > 1000 || sy > 1000) return false;
    EditItem after = *it;
    after.scaleX = sx;
    after.scaleY = sy;
    return editItem(id, "Scale " + after.kind, after, "scale");
}

int LevelEditor::copy(int id, float dx, float dy) {
    const EditItem* it = level_.item(id);
    if (!it || it->kind == EditItem::kStart || it->kind == EditItem::kFinish) return 0;
    EditItem c = *it;
    c.id = level_.nextId;
    c.x += dx;
    c.y += dy;
    history_.perform(level_,
                     std::make_unique<ItemEdit>("Copy " + c.kind, level_.indexOf(id) + 1, std::nullopt, c));
    return c.id;
}

bool LevelEditor::remove(int id) {
    int index = level_.indexOf(id);
    if (index < 0) return false;
    const EditItem& it = level_.items[static_cast<size_t>(index)];
    history_.perform(level_, std::make_unique<ItemEdit>("Delete " + it.kind, index, it, std::nullopt));
    return true;
}

bool LevelEditor::setParam(int id, const std::string& key, float value) {
    const EditItem* it = level_.item(id);
    if (!it || !it->params.contains(key) || !std::isfinite(value)) return false;
    EditItem after = *it;
    after.params[key] = value;
    return editItem(id, "Set " + key, after, "param " + key);
}

int LevelEditor::nearestItem(float x, float y, float within) const {
    int best = 0;
    float bestD = within * within;
    for (const auto& it : level_.items) {
        float dx = it.x - x, dy = it.y - y;
        if (dx * dx + dy * dy <= bestD) {
            bestD = dx * dx + dy * dy;
            best = it.id;
        }
    }
    return best;
}

bool LevelEditor::setInfo(const LevelInfo& info) {
    if (info == level_.info) return false;
    history_.perform(level_, std::make_unique<InfoEdit>("Rename", level_.info, info));
    return true;
}

}  // namespace game
