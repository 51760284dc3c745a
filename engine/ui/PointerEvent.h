#pragma once
#include "engine/core/Handle.h"
#include "engine/math/Vec.h"

namespace engine {

class Object;

// What a behaviour's pointer hooks receive. Positions are screen pixels, origin bottom left, y up.
struct PointerEvent {
    Vec2 position;           // where the pointer is now
    Vec2 delta;              // movement since the previous event of this press
    Vec2 pressPosition;      // where the press began
    Handle<Object> pressed;  // the object that got the pointer down (empty if the press hit nothing)
    int pointerId = -1;      // Input::kMousePointer, or a finger slot
    int button = 0;          // 0: the primary button or finger
};

}  // namespace engine
