/*
 * Adds a sine offset to the scale recorded at start, so the pulse is rebuilt from that base each
 * frame and does not build up.
 */
#include "game/scenery/TrignometricScale.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/time/Time.h"

namespace game {

void TrignometricScale::onStart() {
    startingScale = transform().localScale();
}

void TrignometricScale::onUpdate() {
    const double t = time().timeSinceLevelLoad;
    // Speed sets the size of the pulse, not its rate: 0.2 on a start of 1 runs between 0.8 and
    // 1.2.
    ThisScale = {Speed.x * static_cast<float>(std::sin(t * Frequency.x)) + startingScale.x,
                 Speed.y * static_cast<float>(std::sin(t * Frequency.y)) + startingScale.y,
                 Speed.z * static_cast<float>(std::sin(t * Frequency.z)) + startingScale.z};
    transform().setLocalScale(ThisScale);
}

VELK_REFLECT(TrignometricScale, game::Velk) {
    t.field("Speed", &TrignometricScale::Speed).field("Frequency", &TrignometricScale::Frequency);
}

}  // namespace game
