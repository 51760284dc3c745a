/*
 * Exposes the text's fields to scene files and derives its on-screen font size from the same frame
 * that places its rectangle.
 */
#include "engine/ui/UiText.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiRect.h"

namespace engine {

VELK_ENUM(UiTextAlignment, "TopLeft", "TopCenter", "TopRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
          "BottomLeft", "BottomCenter", "BottomRight")

VELK_REFLECT(UiText, engine::UiGraphic) {
    t.field("text", &UiText::text);
    t.field("fontSize", &UiText::fontSize);
    t.field("alignment", &UiText::alignment);
    t.field("bold", &UiText::bold);
    t.field("wrap", &UiText::wrap);
}

float UiText::screenFontSize() const {
    if (!object()) return static_cast<float>(fontSize);
    auto* r = object()->getComponent<UiRect>();
    UiRect::Frame f = r ? r->frame() : UiRect::childFrame(*object());
    // Only the vertical scale counts, and a mirrored text has a negative one, hence the absolute
    // value: size 14 with unit 2 and scale -0.5 gives 14 pixels.
    return static_cast<float>(fontSize) * f.unit * std::fabs(f.scale.y);
}

}  // namespace engine
