#pragma once
#include "game/core/VelkEvent.h"

namespace game {

// The configurable button's press and release events, sent with the button object's name.
// The button behaviour derives from this struct, so VelkButton::buttonDown and VelkButton::buttonUp
// name these same statics; the core reaches them here without depending on the UI kit.
struct VelkButtonEvents {
    static constinit inline VelkEvent buttonDown;
    static constinit inline VelkEvent buttonUp;
};

}  // namespace game
