#include "game/device/QualityManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "game/core/VelkEvents.h"
#include "game/device/AutoQuality.h"

namespace game {

void QualityManager::onStart() {
    engine::Application::setTargetFrameRate(kSceneFrameRate);
    AutoQuality::refreshChoice();
    applyEffects();
}

void QualityManager::onUpdate() {
    AutoQuality::onFrame();
    if (VelkEvents::isEffectsEnabled != applied_) applyEffects();
}

void QualityManager::applyEffects() {
    const bool on = VelkEvents::isEffectsEnabled;
    applied_ = on;
    for (auto& effect : Effects)
        if (engine::Behaviour* b = effect.get()) b->setEnabled(on);
    // HDR and the far scenery serve the effects; a scene that lists none keeps its camera as authored (its
    // colours are made for it: tone mapping them would only wash the picture out).
    if (Effects.empty()) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::log::warning("QualityManager on '" + object()->name() + "': no main camera to set HDR on");
        return;
    }
    cam->allowHDR = on;
    if (on) cam->farClipPlane = kEffectsFarClip;
}

VELK_REFLECT(QualityManager, engine::Behaviour) {
    t.field("Effects", &QualityManager::Effects);
}

}  // namespace game
