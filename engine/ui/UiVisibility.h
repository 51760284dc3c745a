#pragma once
// Which UI widgets a player actually sees this frame, for the state dump and the layout checks.
#include <vector>

#include "engine/ui/ScreenRect.h"

namespace engine {

class Object;
class World;

// A widget (an object with an enabled image or text, or a button or slider) is visible when it is active,
// its rectangle lies inside the window (a pixel of slack for rounding), it is drawn with some alpha (a text
// also needs some text), and no nearly opaque full-window graphic is drawn after it: a panel's backdrop or
// an advert hides everything below.
class UiVisibility {
  public:
    // In draw order.
    static std::vector<Object*> visible(const World& world);
    // Whether the rectangle lies inside a window of that size.
    static bool insideWindow(const ScreenRect& rect, float width, float height);
    // An advert's dimmer (0.88) hides what lies below it as far as a player can read it.
    static constexpr float kCoverAlpha = 0.85f;
};

}  // namespace engine
