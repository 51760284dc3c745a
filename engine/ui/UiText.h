#pragma once
#include <string>

#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiTextAlignment.h"

namespace engine {

// A text in its object's UiRect. Not a pointer target unless raycastTarget is set, so a label on a
// button leaves the touch to the button.
class UiText : public UiGraphic {
  public:
    UiText() { raycastTarget = false; }

    std::string text;
    int fontSize = 14;  // canvas units
    UiTextAlignment alignment = UiTextAlignment::TopLeft;
    bool bold = false;
    bool wrap = false;  // break lines at the rectangle's width

    // The font size in screen pixels, after the canvas scale and the scales above.
    float screenFontSize() const;
};

}  // namespace engine
