/*
 * Registers the image's fields and enum names for reflection, and keeps the fill amount in range.
 */
#include "engine/ui/UiImage.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Scalar.h"

namespace engine {

// The names follow the order of the enumerators; keep both in step.
VELK_ENUM(UiFillMethod, "None", "Horizontal", "Vertical", "Radial360")
VELK_ENUM(UiShape, "Rect", "RoundedRect", "Ellipse")

VELK_REFLECT(UiImage, engine::UiGraphic) {
    t.field("sprite", &UiImage::sprite);
    t.field("fillMethod", &UiImage::fillMethod);
    t.field("fillOrigin", &UiImage::fillOrigin);
    t.field("fillClockwise", &UiImage::fillClockwise);
    t.field("shape", &UiImage::shape);
    t.field("cornerRadius", &UiImage::cornerRadius);
    t.field("softness", &UiImage::softness);
    // A property, so values set through reflection pass the setter's limits as well.
    t.property("fillAmount", &UiImage::fillAmount, &UiImage::setFillAmount);
}

// NaN would slip through a plain clamp (it fails both comparisons).
void UiImage::setFillAmount(float amount) {
    // 1.5 becomes 1, -0.2 becomes 0, and NaN becomes 0.
    fillAmount_ = std::isnan(amount) ? 0.0f : mathf::clamp01(amount);
}

}  // namespace engine
