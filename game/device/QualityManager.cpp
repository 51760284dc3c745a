/*
 * Sets the scene's target frame rate at start, then switches the listed effects and the main
 * camera's HDR to match the shared effects flag.
 */
#include "game/device/QualityManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "game/core/VelkEvents.h"

namespace game {

void QualityManager::onStart() {
    engine::Application::setTargetFrameRate(kSceneFrameRate);
    // Read once here, so the flag has to be decided before this runs; a later change does not
    // reach the effects.
    const bool on = VelkEvents::isEffectsEnabled;
    for (auto& effect : Effects)
        if (engine::Behaviour* b = effect.get()) b->setEnabled(on);
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::log::warning("QualityManager on '" + object()->name() + "': no main camera to set HDR on");
        return;
    }
    cam->allowHDR = on;
    // With effects off the camera keeps the far plane it came with.
    if (on) cam->farClipPlane = kEffectsFarClip;
}

VELK_REFLECT(QualityManager, engine::Behaviour) {
    t.field("Effects", &QualityManager::Effects);
}

}  // namespace game
