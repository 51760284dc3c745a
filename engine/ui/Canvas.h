#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

// The root of a screen-space UI tree. A root canvas (one with no canvas above it) covers the whole screen
// (engine::Screen, kept at the window's size by the platform layer); its widgets are laid out in canvas
// units of scale() pixels each. Canvases with a higher sortOrder draw on top of, and take touches
// before, those with a lower one. A canvas inside another canvas only groups: the outer canvas lays it out,
// scales and sorts it.
class Canvas : public Component {
  public:
    int sortOrder = 0;
    // With a reference resolution the UI keeps its proportions on any screen: the scale follows the
    // screen's width (match 0), its height (match 1) or a blend, in log space. Without one (0 x 0),
    // scaleFactor is the scale.
    Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0;
    // Expand: the whole reference area fits on any screen (the smaller of the width and height scales);
    // a screen of another shape only adds room at the sides or above and below. Overrides the match.
    bool expand = false;
    float scaleFactor = 1;

    Vec2 screenSize() const;
    // Pixels per canvas unit.
    float scale() const;
    ScreenRect rect() const { return {0, 0, screenSize().x, screenSize().y}; }
    bool isRootCanvas() const;
};

}  // namespace engine
