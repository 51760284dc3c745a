/*
 * Stateless helpers: a linear range conversion and a recursive name search through a transform
 * tree.
 */
#include "game/core/Extensions.h"

#include "engine/core/Object.h"

namespace game {

float Extensions::Remap(float value, float from1, float to1, float from2, float to2, bool isClamped) {
    if (isClamped) {
        if (value < from1)
            value = from1;
        else if (value > to1)
            value = to1;
    }
    // Remap(5, 0, 10, 100, 200, false) gives 5 / 10 * 100 + 100 = 150; an unclamped 15 runs past
    // the end to 250.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

engine::Transform* Extensions::Search(engine::Transform* target, const std::string& name) {
    if (!target) return nullptr;
    if (target->object()->name() == name) return target;
    for (engine::Transform* child : target->children())
        if (engine::Transform* found = Search(child, name)) return found;
    // Reached only when the whole subtree has no match, so the caller moves on to the next
    // sibling.
    return nullptr;
}

}  // namespace game
