#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiHandlers.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

class UiRect;

enum class UiSliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, set by code or by pressing and dragging the pointer along the
// slider's rectangle. A change runs the scene's bindings in onValueChanged (with the new value as the
// argument when a binding has none), then the handlers code added.
class UiSlider : public UiSelectable {
  public:
    UiSliderDirection direction = UiSliderDirection::LeftToRight;
    // Optional: stretched to the value along the direction (the fill), and anchored at it (the handle).
    Handle<UiRect> fillRect;
    Handle<UiRect> handleRect;
    std::vector<UiBinding> onValueChanged;
    UiHandlers<float> valueChangedHandlers;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Each of these keeps the value within range (and whole), without running the handlers: the value
    // becomes the one last asked for, constrained to the new range.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool w);

    float value() const { return value_; }
    // Clamped to the range (and rounded, halves to even, with wholeNumbers); runs the handlers when the
    // value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // The value under a screen point, from the slider's rectangle and direction (used by dragging).
    float valueAt(Vec2 screenPoint) const;

    void onFieldsCopied() override { updateVisuals(); }
    void onEnable() override { updateVisuals(); }

  private:
    float constrain(float v) const;
    void updateVisuals();
    float min_ = 0, max_ = 1, value_ = 0, requested_ = 0;
    bool whole_ = false;
};

}  // namespace engine
