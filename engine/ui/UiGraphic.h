#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/AlphaFade.h"

namespace engine {

// What text and images share: a colour, whether the pointer can hit it, and a cross-fade alpha of its own.
class UiGraphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Fades this widget's own alpha (on top of color.a and the groups above) to `target` over `duration`
    // seconds of real time (ignoreTimeScale) or game time.
    void crossFadeAlpha(float target, float duration, bool ignoreTimeScale);
    float fadeAlpha() const;
    void setFadeAlpha(float a);

    // The colour to draw: color tinted by a button or slider on this object, with the alpha of the fade
    // and of the canvas groups above multiplied in.
    Color effectiveColor() const;
    // The corner colours of the widget's quad (bottom-left, top-left, top-right, bottom-right): the
    // effective colour, passed through the enabled mesh effects on this object in component order.
    std::vector<Color> vertexColors() const;

  protected:
    UiGraphic() = default;

  private:
    AlphaFade fade_;
};

}  // namespace engine
