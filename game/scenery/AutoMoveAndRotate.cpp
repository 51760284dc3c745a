/*
 * Turns the object and then moves it on each update, both by a per-second rate times the same time
 * step. The step is game time, or measured real time when ignoreTimescale is set.
 */
#include "game/scenery/AutoMoveAndRotate.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "game/scenery/ObjectRotate.h"

namespace game {

VELK_RECORD(MotionVector) {
    t.field("value", &MotionVector::value).field("space", &MotionVector::space);
}

void AutoMoveAndRotate::onStart() {
    m_LastRealTime = static_cast<float>(time().realTime);
}

void AutoMoveAndRotate::onUpdate() {
    float dt = time().deltaTime;
    if (ignoreTimescale) {
        // The real step is the gap since the previous update's mark; onStart sets the first mark,
        // so the first step does not span the whole run.
        dt = static_cast<float>(time().realTime) - m_LastRealTime;
        m_LastRealTime = static_cast<float>(time().realTime);
    }
    // Turning first means a Self-space move follows the axes as they stand after this frame's
    // turn.
    rotateIn(transform(), rotateDegreesPerSecond.value * dt, moveUnitsPerSecond.space);
    translateIn(transform(), moveUnitsPerSecond.value * dt, moveUnitsPerSecond.space);
}

VELK_REFLECT(AutoMoveAndRotate, engine::Behaviour) {
    t.field("moveUnitsPerSecond", &AutoMoveAndRotate::moveUnitsPerSecond)
        .field("rotateDegreesPerSecond", &AutoMoveAndRotate::rotateDegreesPerSecond)
        .field("ignoreTimescale", &AutoMoveAndRotate::ignoreTimescale);
}

}  // namespace game
