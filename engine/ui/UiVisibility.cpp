#include "engine/ui/UiVisibility.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawOrder.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

// The highest alpha the object's enabled graphics draw with; -1 without any graphic.
float drawnAlpha(const Object& o) {
    float best = -1;
    const UiText* text = o.getComponent<UiText>();
    for (auto* g : o.getComponents<UiGraphic>()) {
        if (!g->enabled()) continue;
        if (g == text && text->text.empty()) {
            best = std::max(best, 0.0f);
            continue;
        }
        best = std::max(best, g->effectiveColor().a);
    }
    return best;
}

}  // namespace

bool UiVisibility::insideWindow(const ScreenRect& r, float width, float height) {
    constexpr float kSlack = 1;
    return r.width > 0 && r.height > 0 && r.x >= -kSlack && r.y >= -kSlack &&
           r.x + r.width <= width + kSlack && r.y + r.height <= height + kSlack;
}

std::vector<Object*> UiVisibility::visible(const World& world) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const std::vector<Object*> order = UiDrawOrder::collect(world);
    // Everything drawn before the last full-window cover is hidden by it.
    size_t first = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        auto* rect = order[i]->getComponent<UiRect>();
        if (!rect) continue;
        const ScreenRect r = rect->screenRect();
        if (drawnAlpha(*order[i]) >= kCoverAlpha && r.x <= 0 && r.y <= 0 && r.x + r.width >= w &&
            r.y + r.height >= h)
            first = i;
    }
    std::vector<Object*> out;
    for (size_t i = first; i < order.size(); ++i) {
        Object& o = *order[i];
        auto* rect = o.getComponent<UiRect>();
        if (!rect || !insideWindow(rect->screenRect(), w, h)) continue;
        float alpha = drawnAlpha(o);
        if (alpha < 0) {
            auto* s = o.getComponent<UiSelectable>();
            if (!s || !s->enabled()) continue;
            alpha = CanvasGroup::effectiveAlpha(o);
        }
        if (alpha > 0) out.push_back(&o);
    }
    return out;
}

}  // namespace engine
