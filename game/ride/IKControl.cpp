/*
 * On each inverse-kinematics pass, copies the current positions of the two targets into the
 * animator, so the hand and head follow targets that move. The animator is looked up once in
 * onStart.
 */
#include "game/ride/IKControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"

namespace game {

using engine::AvatarIKGoal;

void IKControl::onStart() {
    animator = getComponent<engine::Animator>();
}

// Uses the stored handle, not the argument, so a pass before onStart does nothing.
void IKControl::onAnimatorIK(engine::Animator&, int) {
    engine::Animator* a = animator.get();
    if (!a) return;
    // Zero weights release the hand and head that an earlier active pass may have set to 1.
    if (!ikActive) {
        a->setIKPositionWeight(AvatarIKGoal::RightHand, 0);
        a->setIKRotationWeight(AvatarIKGoal::RightHand, 0);
        a->setLookAtWeight(0);
        return;
    }
    if (engine::Transform* look = lookObj.get()) {
        a->setLookAtWeight(1);
        a->setLookAtPosition(look->position());
    }
    // Independent of the look target: either may be empty, and its weights are then left
    // untouched.
    if (engine::Transform* hand = rightHandObj.get()) {
        a->setIKPositionWeight(AvatarIKGoal::RightHand, 1);
        a->setIKRotationWeight(AvatarIKGoal::RightHand, 1);
        a->setIKPosition(AvatarIKGoal::RightHand, hand->position());
        a->setIKRotation(AvatarIKGoal::RightHand, hand->rotation());
    }
}

VELK_REFLECT(IKControl, engine::Behaviour) {
    t.field("ikActive", &IKControl::ikActive)
        .field("rightHandObj", &IKControl::rightHandObj)
        .field("lookObj", &IKControl::lookObj);
}

}  // namespace game
