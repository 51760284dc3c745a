#pragma once
#include "engine/math/Vec.h"

namespace engine {

// An axis-aligned rectangle in screen pixels: (x, y) is the bottom-left corner, y grows upward.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The left and bottom edges are inside, the right and top edges are not, so neighbours never share a
    // point.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine
