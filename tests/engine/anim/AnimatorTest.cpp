#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorIKListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

using namespace engine;

namespace {

// Sets goals from its IK callback the way a hand-placing behaviour does, and records the calls.
class AnimIKRecorder : public Behaviour, public AnimatorIKListener {
  public:
    void onUpdate() override { ++updates; }
    void onAnimatorIK(Animator& a, int layer) override {
        calls.push_back({layer, updates});
        a.setIKPositionWeight(AvatarIKGoal::RightHand, weight);
        a.setIKRotationWeight(AvatarIKGoal::RightHand, weight);
        a.setIKPosition(AvatarIKGoal::RightHand, target);
        a.setLookAtWeight(weight);
        a.setLookAtPosition(target);
    }
    struct Call {
        int layer;
        int updatesBefore;
    };
    std::vector<Call> calls;
    int updates = 0;
    float weight = 1;
    Vec3 target{0.2f, 1.4f, 0.4f};
};

VELK_REGISTER_AT_START(AnimIKRecorder)
VELK_REFLECT(AnimIKRecorder, engine::Behaviour) {}

// A rider standing at the origin facing +z: hips at 1 m, spine, head, a right arm hanging straight down
// from the shoulder (0.3 + 0.3 long) and a left leg pointing forward from the hips.
class AnimRider : public testing::Test {
  protected:
    AnimRider() {
        World& w = engine.world();
        rider = w.createObject("Rider");
        hips = w.createObject("Hips", rider);
        hips->transform().setLocalPosition({0, 1, 0});
        spine = w.createObject("Spine", hips);
        spine->transform().setLocalPosition({0, 0.1f, 0});
        head = w.createObject("Head", spine);
        head->transform().setLocalPosition({0, 0.6f, 0});
        shoulder = w.createObject("UpperArmR", spine);
        shoulder->transform().setLocalPosition({0.2f, 0.5f, 0});
        elbow = w.createObject("LowerArmR", shoulder);
        elbow->transform().setLocalPosition({0, -0.3f, 0});
        hand = w.createObject("HandR", elbow);
        hand->transform().setLocalPosition({0, -0.3f, 0});
        thigh = w.createObject("UpperLegL", hips);
        thigh->transform().setLocalPosition({-0.1f, 0, 0});
        shin = w.createObject("LowerLegL", thigh);
        shin->transform().setLocalPosition({0, 0, 0.4f});
        animator = rider->addComponent<Animator>();
        animator->hips = hips;
        animator->spine = spine;
        animator->head = head;
        animator->upperArmR = shoulder;
        animator->lowerArmR = elbow;
        animator->handR = hand;
        animator->upperLegL = thigh;
        animator->lowerLegL = shin;
    }
    void frames(int n) { engine.run(n, 1.0 / 60); }
    // How far a bone's up axis has pitched towards the rider's forward, degrees (negative: backwards).
    static float pitch(Object* o) {
        Vec3 up = o->transform().up();
        return std::atan2(up.z, up.y) * 180 / 3.14159265f;
    }

    Engine engine;
    Object *rider, *hips, *spine, *head, *shoulder, *elbow, *hand, *thigh, *shin;
    Animator* animator;
};

}  // namespace

TEST(AnimParameters, FloatsReadBackAndTriggersStayUntilResetOrConsumed) {
    Engine engine;
    auto* a = engine.world().createObject("Rider")->addComponent<Animator>();
    EXPECT_EQ(a->getFloat("posex"), 0.0f);  // unknown parameters read as 0
    a->setFloat("posex", -0.75f);
    a->setFloat("posey", 0.5f);
    EXPECT_EQ(a->getFloat("posex"), -0.75f);
    EXPECT_EQ(a->getFloat("posey"), 0.5f);
    EXPECT_EQ(a->getFloat("PoseX"), 0.0f);  // names are case-sensitive

    a->setTrigger("Wave");
    a->setTrigger("FootDown");
    EXPECT_TRUE(a->isTriggerSet("Wave"));
    a->resetTrigger("Wave");
    EXPECT_FALSE(a->isTriggerSet("Wave"));
    a->setTrigger("Wave");
    engine.run(2, 1.0 / 60);
    // The foot-down pose consumes its trigger; one nothing reacts to stays set.
    EXPECT_FALSE(a->isTriggerSet("FootDown"));
    EXPECT_TRUE(a->isTriggerSet("Wave"));
}

TEST(AnimParameters, WeightsAreClampedToZeroOne) {
    Engine engine;
    auto* a = engine.world().createObject("Rider")->addComponent<Animator>();
    a->setIKPositionWeight(AvatarIKGoal::LeftFoot, 2);
    a->setIKRotationWeight(AvatarIKGoal::LeftFoot, -1);
    a->setLookAtWeight(1.5f);
    EXPECT_EQ(a->getIKPositionWeight(AvatarIKGoal::LeftFoot), 1.0f);
    EXPECT_EQ(a->getIKRotationWeight(AvatarIKGoal::LeftFoot), 0.0f);
    EXPECT_EQ(a->getIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);  // goals are separate
    EXPECT_EQ(a->getLookAtWeight(), 1.0f);
}

TEST_F(AnimRider, ListenersOnTheAnimatorsObjectSetGoalsEachFrameAfterTheFrameHooks) {
    auto* own = rider->addComponent<AnimIKRecorder>();
    auto* disabled = rider->addComponent<AnimIKRecorder>();
    disabled->setEnabled(false);
    auto* elsewhere = hips->addComponent<AnimIKRecorder>();
    frames(3);
    ASSERT_EQ(own->calls.size(), 3u);
    for (size_t i = 0; i < own->calls.size(); ++i) {
        EXPECT_EQ(own->calls[i].layer, 0);
        EXPECT_EQ(own->calls[i].updatesBefore, static_cast<int>(i) + 1);  // this frame's update already ran
    }
    EXPECT_TRUE(disabled->calls.empty());
    EXPECT_TRUE(elsewhere->calls.empty());
    EXPECT_EQ(animator->getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(animator->getIKRotationWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(animator->getLookAtWeight(), 1.0f);

    own->weight = 0;
    frames(1);
    EXPECT_EQ(animator->getIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_EQ(animator->getLookAtWeight(), 0.0f);
}

TEST_F(AnimRider, RightHandFollowsItsGoalByWeight) {
    const Vec3 restHand{0.2f, 1.0f, 0};
    const Vec3 shoulderPos{0.2f, 1.6f, 0};
    struct Case {
        Vec3 goal;
        float weight;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0.2f, 1.4f, 0.4f}, 1, {0.2f, 1.4f, 0.4f}},     // reachable: the hand gets there
        {{0.5f, 1.5f, 0.2f}, 1, {0.5f, 1.5f, 0.2f}},     // reachable, off the arm's plane
        {{0.2f, 1.6f, 2.0f}, 1, {0.2f, 1.6f, 0.6f}},     // out of reach: full stretch towards it
        {{0.2f, 1.4f, 0.4f}, 0, restHand},               // weight 0 leaves the arm as posed
        {{0.2f, 1.4f, 0.4f}, 0.5f, {0.2f, 1.2f, 0.2f}},  // halfway between pose and goal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "goal " << c.goal.x << "," << c.goal.y << "," << c.goal.z << " weight " << c.weight);
        animator->setIKPositionWeight(AvatarIKGoal::RightHand, c.weight);
        animator->setIKPosition(AvatarIKGoal::RightHand, c.goal);
        frames(2);
        Vec3 p = hand->transform().position();
        EXPECT_NEAR(Vec3::distance(p, c.expected), 0, 2e-3f) << p.x << "," << p.y << "," << p.z;
        // The bones keep their lengths.
        EXPECT_NEAR(Vec3::distance(shoulder->transform().position(), shoulderPos), 0, 1e-4f);
        EXPECT_NEAR(Vec3::distance(elbow->transform().position(), shoulderPos), 0.3f, 1e-4f);
        EXPECT_NEAR(Vec3::distance(elbow->transform().position(), p), 0.3f, 1e-4f);
    }
}

TEST_F(AnimRider, RotationGoalTurnsTheHandAndLookGoalTurnsTheHead) {
    const Quat goal = Quat::euler(0, 90, 0);
    animator->setIKRotationWeight(AvatarIKGoal::RightHand, 1);
    animator->setIKRotation(AvatarIKGoal::RightHand, goal);
    animator->setLookAtWeight(1);
    animator->setLookAtPosition({-5, 1.7f, 5});  // 45 degrees to the left, at eye height
    frames(2);
    EXPECT_LT(Quat::angle(hand->transform().rotation(), goal), 0.1f);
    Vec3 face = head->transform().forward();
    EXPECT_NEAR(face.x, -0.7071f, 1e-3f);
    EXPECT_NEAR(face.z, 0.7071f, 1e-3f);

    animator->setLookAtPosition({0, 1.7f, -5});  // straight behind: the turn stops at the limit
    frames(2);
    EXPECT_NEAR(Vec3::angle(head->transform().forward(), Vec3::forward()), animator->maxLookAngle, 0.1f);
}

TEST_F(AnimRider, LeanPitchesTheSpineVisiblyAndSmoothly) {
    struct Case {
        float lean;
        float minPitch, maxPitch;
    };
    const Case cases[] = {{1, 24, 26}, {-1, -26, -24}, {0, -0.1f, 0.1f}, {3, 24, 26}};  // input is clamped
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lean);
        animator->setFloat("posex", c.lean);
        frames(120);
        EXPECT_GE(pitch(spine), c.minPitch);
        EXPECT_LE(pitch(spine), c.maxPitch);
        EXPECT_GT(std::fabs(pitch(head)), std::fabs(pitch(spine)) - 0.1f);  // the head goes with it
    }
    animator->setFloat("posex", 0);
    frames(120);
    animator->setFloat("posex", 1);
    frames(1);
    EXPECT_GT(pitch(spine), 0.5f);
    EXPECT_LT(pitch(spine), 10);  // one frame in: on its way, not there yet
}

TEST_F(AnimRider, ThrottleCrouchesAndReleasingItStandsUpAgain) {
    const float restHips = hips->transform().position().y;
    animator->setFloat("posey", 1);
    frames(120);
    EXPECT_NEAR(hips->transform().position().y, restHips - animator->crouchDepth, 1e-3f);
    EXPECT_GT(pitch(spine), animator->crouchAngle - 0.5f);
    animator->setFloat("posey", 0);
    frames(120);
    EXPECT_NEAR(hips->transform().position().y, restHips, 1e-3f);
    EXPECT_NEAR(pitch(spine), 0, 0.1f);
}

TEST_F(AnimRider, FootDownSwingsTheLegOutAndDownForAboutASecond) {
    const Quat rest = thigh->transform().rotation();
    animator->setTrigger("FootDown");
    frames(30);  // half a second in: the leg is down
    const Vec3 knee = shin->transform().position() - thigh->transform().position();
    EXPECT_GT(Quat::angle(thigh->transform().rotation(), rest), 30);
    EXPECT_LT(knee.x, -0.1f);  // out to the left
    EXPECT_LT(knee.y, -0.1f);  // and down
    frames(42);                // 1.2 s: back on the peg
    EXPECT_LT(Quat::angle(thigh->transform().rotation(), rest), 0.1f);
}

TEST_F(AnimRider, BonesAddedLaterAndMissingBonesAreFine) {
    Animator* bare = engine.world().createObject("Bare")->addComponent<Animator>();
    bare->setFloat("posex", 1);
    bare->setTrigger("FootDown");
    bare->setIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    bare->setLookAtWeight(1);
    frames(5);  // nothing to pose, nothing to crash

    animator->head = Handle<Object>();
    animator->spine = Handle<Object>();
    animator->setFloat("posex", 1);
    frames(60);
    EXPECT_NEAR(pitch(spine), 0, 1e-3f);  // an unset bone is left alone
    animator->spine = spine;
    frames(120);
    EXPECT_GT(pitch(spine), 24);
}
