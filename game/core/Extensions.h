#pragma once
#include <string>

#include "engine/core/Transform.h"

namespace game {

class Extensions {
  public:
    Extensions() = delete;

    // Maps value from [from1, to1] onto [from2, to2], in single precision. The clamp tests from1 as the
    // lower limit first and to1 as the upper one second, whichever is larger, so with from1 > to1 every
    // value ends on one of the two ends. from1 == to1 divides by zero.
    static float Remap(float value, float from1, float to1, float from2, float to2, bool isClamped);

    // Depth first, parent before children, children in order: the first transform at or below `target`
    // whose object is named exactly `name`, or null.
    static engine::Transform* Search(engine::Transform* target, const std::string& name);
};

}  // namespace game
