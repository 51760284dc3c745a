#pragma once
// Jitters a camera object around its rest position while the shared shake time is positive.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"

namespace game {

class CameraShake : public engine::Behaviour {
  public:
    engine::Handle<engine::Transform> camTransform;  // none: this object's own
    // Seconds of shaking left at a decrease factor of 1; any code may set it to start or extend a shake.
    static inline float shake = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    engine::Vec3 originalPos;

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
};

}  // namespace game
