#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace engine {

VELK_REFLECT(Canvas, engine::Component) {
    t.field("sortOrder", &Canvas::sortOrder);
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("scaleFactor", &Canvas::scaleFactor);
    t.field("expand", &Canvas::expand);
}

Vec2 Canvas::screenSize() const {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scale() const {
    const Vec2 ref = referenceResolution;
    const Vec2 screen = screenSize();
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return scaleFactor;
    if (expand) return std::min(screen.x / ref.x, screen.y / ref.y);
    float byWidth = std::log2(screen.x / ref.x);
    float byHeight = std::log2(screen.y / ref.y);
    float m = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
    return std::exp2(byWidth + (byHeight - byWidth) * m);
}

bool Canvas::isRootCanvas() const {
    for (Object* p = object() ? object()->parent() : nullptr; p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine
