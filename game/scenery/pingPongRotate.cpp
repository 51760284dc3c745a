#include "game/scenery/pingPongRotate.h"

#include "engine/core/Reflection.h"
#include "engine/math/Scalar.h"
#include "engine/time/Time.h"

namespace game {

void pingPongRotate::onStart() {
    invokeRepeating("InverseSpeed", InvokeTime.x, InvokeTime.y);
}

void pingPongRotate::InverseSpeed() {
    rotateSpeed = -rotateSpeed;
    // The swing starts again from the rest angle, not from where it had got to.
    rotar = {0, 0, 0};
}

void pingPongRotate::onUpdate() {
    const float dt = time().deltaTime;
    catchUp = engine::mathf::lerp(catchUp, rotateSpeed, catchUpSpeed * dt);
    rotar.z += catchUp * dt;
    transform().setLocalEulerAngles(rotar);
}

VELK_REFLECT(pingPongRotate, game::Velk) {
    t.field("InvokeTime", &pingPongRotate::InvokeTime)
        .field("rotateSpeed", &pingPongRotate::rotateSpeed)
        .field("catchUpSpeed", &pingPongRotate::catchUpSpeed)
        .op("InverseSpeed", &pingPongRotate::InverseSpeed);
}

}  // namespace game
