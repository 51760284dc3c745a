#pragma once
#include <string>

#include "engine/ui/UiGraphic.h"

namespace engine {

enum class UiFillMethod {
    None,        // the whole image
    Horizontal,  // origin 0: from the left edge, 1: from the right
    Vertical,    // origin 0: from the bottom edge, 1: from the top
    Radial360,   // origin 0: from the bottom, 1: right, 2: top, 3: left; clockwise or not
};

// The outline an image is cut to: the look's rounded panels and buttons, and round icons, need no
// image files.
enum class UiShape {
    Rect,
    RoundedRect,  // corners rounded by cornerRadius
    Ellipse,      // the largest ellipse in the rectangle (a circle in a square)
};

// A rectangle of colour, or of a texture, filling its object's UiRect; optionally only partly filled.
class UiImage : public UiGraphic {
  public:
    std::string sprite;  // texture name; empty draws a flat colour
    UiFillMethod fillMethod = UiFillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    UiShape shape = UiShape::Rect;
    float cornerRadius = 0;  // canvas units, for RoundedRect
    // Canvas units over which the edge fades out: 0 is a crisp (antialiased) edge, more makes a soft
    // shadow or glow.
    float softness = 0;

    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1.
    void setFillAmount(float amount);

  private:
    float fillAmount_ = 1;
};

}  // namespace engine
