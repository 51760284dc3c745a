/*
 * Checks that IKControl rewrites the Animator's right-hand and look-at goals whenever the animator
 * is evaluated. While ikActive is off the weights drop to 0; while it is on they go to 1 and the
 * goals take the targets' current pose, except that a missing hand target leaves the hand goal
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/ride/IKControl.h"

using namespace engine;
using game::IKControl;

TEST(RideIK, GoalsFollowTheTargetsOnlyWhileActive) {
    Engine eng;
    World& w = eng.world();
    Object* rider = w.createObject("Rider");
    auto* anim = rider->addComponent<Animator>();
    auto* ik = rider->addComponent<IKControl>();
    Object* hand = w.createObject("HandTarget");
    hand->transform().setPosition({1, 2, 3});
    hand->transform().setEulerAngles({0, 90, 0});
    Object* look = w.createObject("LookTarget");
    look->transform().setPosition({5, 1, 0});
    ik->rightHandObj = &hand->transform();
    ik->lookObj = &look->transform();
    eng.frame(1 / 60.);

    // Inactive: every weight is cleared, whatever targets are set.
    anim->setIKPositionWeight(AvatarIKGoal::RightHand, 1);
    // Both weights start at 1, so the zeros read below must have been written during the
    // evaluation.
    anim->setLookAtWeight(1);
    anim->evaluate(1 / 60.f);
    EXPECT_EQ(anim->getIKPositionWeight(AvatarIKGoal::RightHand), 0);
    EXPECT_EQ(anim->getIKRotationWeight(AvatarIKGoal::RightHand), 0);
    EXPECT_EQ(anim->getLookAtWeight(), 0);

    ik->ikActive = true;
    // Moved from z 3 to z 4 after the frame, so reading 4 back shows that the target is sampled at
    // evaluation.
    hand->transform().setPosition({1, 2, 4});
    anim->evaluate(1 / 60.f);
    EXPECT_EQ(anim->getIKPositionWeight(AvatarIKGoal::RightHand), 1);
    EXPECT_EQ(anim->getIKRotationWeight(AvatarIKGoal::RightHand), 1);
    EXPECT_EQ(anim->getIKPosition(AvatarIKGoal::RightHand), (Vec3{1, 2, 4}));
    EXPECT_LT(Quat::angle(anim->getIKRotation(AvatarIKGoal::RightHand), hand->transform().rotation()), 0.01f);
    EXPECT_EQ(anim->getLookAtWeight(), 1);
    EXPECT_EQ(anim->getLookAtPosition(), (Vec3{5, 1, 0}));

    // Without a hand target the hand goal is left as it was.
    ik->rightHandObj = nullptr;
    // 0.25 is neither the cleared nor the active weight, so its survival shows that nothing was
    // written.
    anim->setIKPositionWeight(AvatarIKGoal::RightHand, 0.25f);
    anim->evaluate(1 / 60.f);
    EXPECT_EQ(anim->getIKPositionWeight(AvatarIKGoal::RightHand), 0.25f);
}
