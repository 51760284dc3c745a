#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

class Canvas;
class Object;

// A UI rectangle laid out in its parent's rectangle (the nearest ancestor with a UiRect, or the root
// canvas, which covers the screen). Anchors are fractions of the parent rectangle; the pivot is a fraction
// of this one. anchoredPosition (the pivot's offset from the anchor point) and sizeDelta (the size beyond
// the anchors' span) are in canvas units. The object's Transform localScale (x, y) scales the rectangle and
// everything under it about the pivot; the Transform's position and rotation play no part.
class UiRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Where the rectangle is on the screen, in pixels, after every scale above and on it.
    ScreenRect screenRect() const;
    bool contains(Vec2 screenPoint) const { return screenRect().contains(screenPoint); }
    // The pivot on the screen; setting it moves anchoredPosition so that the pivot lands there.
    Vec2 pivotScreenPosition() const;
    void setPivotScreenPosition(Vec2 screenPoint);
    // The canvas that lays this rectangle out (the root canvas above it), or null.
    Canvas* canvas() const;

    // The space an object's children are laid out in: a rectangle in layout pixels and the mapping of
    // layout pixels to the screen (screen = offset + layout * scale), with the pixels per canvas unit.
    struct Frame {
        ScreenRect rect;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
        float unit = 1;
        ScreenRect toScreen() const;
    };
    static Frame childFrame(const Object& object);
    Frame frame() const;

  private:
    Vec2 pivotInLayout(const Frame& parent) const;
};

}  // namespace engine
