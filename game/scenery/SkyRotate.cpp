#include "game/scenery/SkyRotate.h"

#include "engine/core/Reflection.h"
#include "engine/time/Time.h"

namespace game {

void SkyRotate::onUpdate() {
    if (skyMaterial) skyMaterial->material().setFloat("_Rotation", counter);
    const float next = counter + Speed * time().deltaTime;
    // Jumps back to 0 rather than wrapping the remainder.
    counter = next > 360 ? 0 : next;
}

VELK_REFLECT(SkyRotate, engine::Behaviour) {
    t.field("skyMaterial", &SkyRotate::skyMaterial).field("Speed", &SkyRotate::Speed);
}

}  // namespace game
