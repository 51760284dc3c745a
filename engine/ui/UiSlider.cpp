/*
 * Keeps a slider's value within its range and mirrors it into the anchors of the fill and handle
 * rectangles. Changes of range, rounding or value all pass through setValueWithoutNotify, which
 * stores the number asked for in requested_ and the constrained one in value_, then moves the
 * visuals. Only setValue goes on to run the bindings and handlers.
 */
#include "engine/ui/UiSlider.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Scalar.h"
#include "engine/ui/UiRect.h"

namespace engine {

VELK_ENUM(UiSliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")

// The range comes before the value, so that a scene file's value is kept within the file's range.
VELK_REFLECT(UiSlider, engine::UiSelectable) {
    t.property("minValue", &UiSlider::minValue, &UiSlider::setMinValue);
    t.property("maxValue", &UiSlider::maxValue, &UiSlider::setMaxValue);
    t.property("wholeNumbers", &UiSlider::wholeNumbers, &UiSlider::setWholeNumbers);
    t.property("value", &UiSlider::value, &UiSlider::setValueWithoutNotify);
    t.field("direction", &UiSlider::direction);
    t.field("fillRect", &UiSlider::fillRect);
    t.field("handleRect", &UiSlider::handleRect);
    t.field("onValueChanged", &UiSlider::onValueChanged);
}

float UiSlider::constrain(float v) const {
    // NaN would slip through the clamp's comparisons, so it becomes min_. The bounds are sorted
    // next because minValue may lie above maxValue.
    if (std::isnan(v)) v = min_;
    float lo = min_ < max_ ? min_ : max_, hi = min_ < max_ ? max_ : min_;
    v = mathf::clamp(v, lo, hi);
    return whole_ ? mathf::round(v) : v;
}

// A change of range re-applies the value last asked for, so the order in which a scene file's fields
// arrive does not matter.
void UiSlider::setMinValue(float v) {
    min_ = v;
    setValueWithoutNotify(requested_);
}

void UiSlider::setMaxValue(float v) {
    max_ = v;
    setValueWithoutNotify(requested_);
}

void UiSlider::setWholeNumbers(bool w) {
    whole_ = w;
    setValueWithoutNotify(requested_);
}

void UiSlider::setValueWithoutNotify(float v) {
    // Kept unconstrained: a request for 5 in the range 0 to 1 gives the value 1, and raising
    // maxValue to 10 later brings back 5.
    requested_ = v;
    value_ = constrain(v);
    updateVisuals();
}

void UiSlider::setValue(float v) {
    float before = value_;
    setValueWithoutNotify(v);
    // Compared after constraining, so asking for 7 when the value already sits at a maximum of 5
    // notifies nobody.
    if (value_ == before) return;
    // A binding may destroy this slider or set another value, so the handle is tested before a
    // member is touched again, and the handlers get the same number as the bindings.
    Handle<UiSlider> self(this);
    const float now = value_;
    invokeBindings(onValueChanged, Value(now));
    if (self) valueChangedHandlers.call(now);
}

float UiSlider::normalizedValue() const {
    // An empty range would divide by zero. A reversed range still works: from 10 to 0, the value
    // 10 gives 0 and the value 0 gives 1.
    return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void UiSlider::setNormalizedValue(float t) {
    setValue(mathf::lerpUnclamped(min_, max_, mathf::clamp01(t)));
}

float UiSlider::valueAt(Vec2 p) const {
    auto* r = object() ? object()->getComponent<UiRect>() : nullptr;
    // Without a rectangle there is nothing to measure against, so the current value comes back and
    // a drag changes nothing.
    if (!r) return value_;
    ScreenRect s = r->screenRect();
    // For a rectangle at x 100 with width 200, a point at x 150 gives 0.25 from the left and 0.75
    // from the right; in the range 0 to 8 those are the values 2 and 6. A rectangle without extent
    // gives t = 0, which is minValue.
    float t = 0;
    switch (direction) {
        case UiSliderDirection::LeftToRight:
            t = s.width > 0 ? (p.x - s.x) / s.width : 0;
            break;
        case UiSliderDirection::RightToLeft:
            t = s.width > 0 ? 1 - (p.x - s.x) / s.width : 0;
            break;
        case UiSliderDirection::BottomToTop:
            t = s.height > 0 ? (p.y - s.y) / s.height : 0;
            break;
        case UiSliderDirection::TopToBottom:
            t = s.height > 0 ? 1 - (p.y - s.y) / s.height : 0;
            break;
    }
    return constrain(mathf::lerpUnclamped(min_, max_, mathf::clamp01(t)));
}

void UiSlider::updateVisuals() {
    float t = mathf::clamp01(normalizedValue());
    bool horizontal =
        direction == UiSliderDirection::LeftToRight || direction == UiSliderDirection::RightToLeft;
    bool reversed =
        direction == UiSliderDirection::RightToLeft || direction == UiSliderDirection::TopToBottom;
    // The fill spans from the start edge to the value; the handle's anchors sit on the value.
    if (UiRect* fill = fillRect.get()) {
        float& lo = horizontal ? fill->anchorMin.x : fill->anchorMin.y;
        float& hi = horizontal ? fill->anchorMax.x : fill->anchorMax.y;
        // At t = 0.25 the fill covers 0 to 0.25, or 0.75 to 1 when reversed. The anchors of the
        // other axis are left alone.
        lo = reversed ? 1 - t : 0;
        hi = reversed ? 1 : t;
    }
    if (UiRect* handle = handleRect.get()) {
        float at = reversed ? 1 - t : t;
        (horizontal ? handle->anchorMin.x : handle->anchorMin.y) = at;
        (horizontal ? handle->anchorMax.x : handle->anchorMax.y) = at;
    }
}

}  // namespace engine
