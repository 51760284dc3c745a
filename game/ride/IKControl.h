#pragma once
// Puts the rider's right hand on a target and turns the head towards a look target during the
// animator's inverse-kinematics pass.
#include "engine/anim/AnimatorIKListener.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
}

namespace game {

class IKControl : public engine::Behaviour, public engine::AnimatorIKListener {
  public:
    engine::Handle<engine::Animator> animator;  // the animator on this object, found on the first frame
    bool ikActive = false;
    engine::Handle<engine::Transform> rightHandObj;  // none: no hand goal
    engine::Handle<engine::Transform> lookObj;       // none: no look goal

    void onStart() override;
    void onAnimatorIK(engine::Animator& animator, int layer) override;
};

}  // namespace game
