/*
 * Eases a stored angle towards the horizontal input times 11 and writes it as the whole local
 * rotation, so y and z stay 0.
 */
#include "game/scenery/lerping.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Scalar.h"
#include "engine/time/Time.h"

namespace game {

void lerping::onUpdate() {
    const engine::Input* in = world().service<engine::Input>();
    horizontal = in ? in->getAxis("Horizontal") : 0;
    // At 0.02 s a frame closes a fifth of the gap: from 0 towards 11 it gives 2.2, then 3.96.
    smoothOutLerp = engine::mathf::lerpUnclamped(smoothOutLerp, horizontal * 11, 10 * time().deltaTime);
    transform().setLocalEulerAngles({smoothOutLerp, 0, 0});
}

VELK_REFLECT(lerping, engine::Behaviour) {
    t.field("horizontal", &lerping::horizontal);
}

}  // namespace game
