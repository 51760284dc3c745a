/*
 * Flattens the canvas trees into one list: collect() picks and sorts the roots, and walk() appends
 * each tree to the same vector.
 */
#include "engine/ui/UiDrawOrder.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

void walk(Object& o, bool isCanvas, std::vector<Object*>& out) {
    // An object without a UiRect is left out, but its children are still walked; an inactive child
    // drops its whole subtree.
    if (isCanvas || o.getComponent<UiRect>()) out.push_back(&o);
    for (auto* child : o.transform().children())
        if (child->object()->activeSelf()) walk(*child->object(), false, out);
}

}  // namespace

std::vector<Object*> UiDrawOrder::collect(const World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* c : world.findObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) roots.push_back(c);
    // Stable, so canvases with equal sortOrder keep the order they were found in.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Object*> out;
    for (Canvas* c : roots) walk(*c->object(), true, out);
    return out;
}

}  // namespace engine
