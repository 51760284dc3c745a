#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::bodyOf;

namespace {

class PhysicsJoint : public physics_test::PhysicsFixture {
  protected:
    // A rod hanging from its top end at (0, 5.5, 0).
    Object* rod(const char* name, const Vec3& centre) {
        Object* o = world().createObject(name);
        o->transform().setPosition(centre);
        o->addComponent<RigidBody>()->setMass(2);
        auto* c = o->addComponent<CapsuleCollider>();
        c->setRadius(0.1f);
        c->setHeight(1);
        return o;
    }
    CharacterJoint* hang(Object* o) {
        auto* j = o->addComponent<CharacterJoint>();
        j->anchor = {0, 0.5f, 0};
        j->axis = {0, 1, 0};
        j->swingAxis = {1, 0, 0};
        return j;
    }
};

float degreesBetween(const Vec3& a, const Vec3& b) {
    return std::acos(mathf::clamp(Vec3::dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * mathf::Rad2Deg;
}

}  // namespace

TEST_F(PhysicsJoint, CharacterJointKeepsItsAnchorAndStopsTheSwingAtTheLimit) {
    Object* arm = rod("Arm", {0, 5, 0});
    CharacterJoint* j = hang(arm);
    j->swing1Limit = 20;
    j->swing2Limit = 20;
    steps(1);
    ASSERT_TRUE(j->isBuilt());
    // Kicked hard enough to swing past 60 degrees if nothing stopped it.
    bodyOf(arm)->setAngularVelocity({0, 0, 5});
    float widest = 0, drift = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        widest = std::max(widest, degreesBetween(arm->transform().up(), Vec3::up()));
        drift = std::max(drift, Vec3::distance(arm->transform().transformPoint(j->anchor), {0, 5.5f, 0}));
    }
    EXPECT_GT(widest, 15);
    EXPECT_LT(widest, 23);
    EXPECT_LT(drift, 0.02f);
}

TEST_F(PhysicsJoint, TwistStaysBetweenTheLowAndHighLimits) {
    // Kicked either way, the rod stops at the limit on that side; the limit's push-back may carry it to
    // the other one, so both extremes are checked.
    struct Case {
        float kick;
        float lowest, highest;  // what the twist must reach on the kicked side, and stay within
    };
    for (Case c : {Case{5, -10, 50}, Case{-5, -10, 50}}) {
        SCOPED_TRACE(c.kick);
        Object* arm = rod("Arm", {0, 5, 0});
        CharacterJoint* j = hang(arm);
        j->lowTwistLimit = -10;
        j->highTwistLimit = 50;
        bodyOf(arm)->setUseGravity(false);
        steps(1);
        bodyOf(arm)->setAngularVelocity({0, c.kick, 0});
        float lowest = 0, highest = 0;
        for (int i = 0; i < 50; ++i) {
            steps(1);
            Quat q = arm->transform().rotation();
            float twist = 2 * std::atan2(q.y, q.w) * mathf::Rad2Deg;
            lowest = std::min(lowest, twist);
            highest = std::max(highest, twist);
        }
        if (c.kick > 0)
            EXPECT_NEAR(highest, c.highest, 3);
        else
            EXPECT_NEAR(lowest, c.lowest, 3);
        EXPECT_GT(lowest, c.lowest - 3);
        EXPECT_LT(highest, c.highest + 3);
        world().destroyImmediate(arm);
    }
}

TEST_F(PhysicsJoint, JointedBodiesKeepTheirRestPoseThroughDeactivationAndMoves) {
    Object* rider = world().createObject("Rider");
    rider->setActive(false);  // as a ragdoll waits in its template
    Object* hips = box("Hips", {0, 1, 0}, {0.4f, 0.3f, 0.3f}, 5, rider);
    Object* chest = box("Chest", {0, 1.5f, 0}, {0.4f, 0.5f, 0.3f}, 5, hips);
    auto* joint = chest->addComponent<CharacterJoint>();
    joint->connectedBody = bodyOf(hips);
    joint->anchor = {0, -0.25f, 0};
    auto* weld = hips->addComponent<FixedJoint>();  // the hips held in the air
    ground(0);
    steps(1);
    EXPECT_FALSE(bodyOf(hips)->isInWorld());
    EXPECT_FALSE(joint->isBuilt());

    rider->setActive(true);
    steps(50);
    EXPECT_TRUE(joint->isBuilt());
    EXPECT_TRUE(weld->isBuilt());
    auto gap = [&] {
        return Vec3::distance(chest->transform().transformPoint(joint->anchor),
                              hips->transform().transformPoint({0, 0.25f, 0}));
    };
    EXPECT_LT(gap(), 0.01f);
    EXPECT_NEAR(hips->transform().position().y, 1, 0.01);  // the weld holds the hips up

    rider->setActive(false);
    steps(1);
    EXPECT_FALSE(bodyOf(chest)->isInWorld());
    EXPECT_FALSE(joint->isBuilt());
    rider->transform().setPosition({10, 3, 0});
    bodyOf(chest)->setVelocity({0, 5, 0});  // forgotten: a body comes back at rest
    rider->setActive(true);
    steps(1);
    EXPECT_TRUE(joint->isBuilt());
    EXPECT_NEAR(bodyOf(chest)->velocity().y, 0, 0.05);
    steps(30);
    EXPECT_LT(gap(), 0.01f);
    // The weld was rebuilt where the hips are now.
    EXPECT_NEAR(hips->transform().position().x, 10, 0.01);
    EXPECT_NEAR(hips->transform().position().y, 4, 0.01);

    // Losing a body takes its joints out with it.
    world().destroyImmediate(bodyOf(hips));
    steps(1);
    EXPECT_FALSE(weld->isBuilt());
    steps(10);
}
