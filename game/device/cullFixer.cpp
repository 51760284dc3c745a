#include "game/device/cullFixer.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

namespace game {

void cullFixer::onStart() {
    if (engine::Camera* cam = engine::Camera::main()) originalValue = cam->fieldOfView;
}

// Before its first frame there is no captured value to draw with: leave the camera alone.
void cullFixer::onPreCull(engine::Camera&) {
    if (!started()) return;
    if (engine::Camera* cam = engine::Camera::main()) cam->fieldOfView = kCullFieldOfView;
}

void cullFixer::onPreRender(engine::Camera&) {
    if (!started()) return;
    if (engine::Camera* cam = engine::Camera::main()) cam->fieldOfView = originalValue;
}

VELK_REFLECT(cullFixer, engine::Behaviour) {
    t.field("originalValue", &cullFixer::originalValue);
}

}  // namespace game
