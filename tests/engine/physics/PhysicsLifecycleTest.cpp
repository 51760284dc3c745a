#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::bodyOf;

namespace {

class PhysicsLifecycle : public physics_test::PhysicsFixture {};

// Reacts to a trigger by switching on a hidden ragdoll, making a new body and destroying a bystander.
class Reactor : public Behaviour {
  public:
    Object* hidden = nullptr;
    Object* bystander = nullptr;
    Object* made = nullptr;
    bool madeInWorldDuringCallback = true;
    bool hiddenInWorldDuringCallback = true;
    void onTriggerEnter(Collider&) override {
        hidden->setActive(true);
        made = world().createObject("Made");
        made->transform().setPosition({-20, 5, 0});
        auto* b = made->addComponent<RigidBody>();
        made->addComponent<SphereCollider>();
        madeInWorldDuringCallback = b->isInWorld();
        hiddenInWorldDuringCallback = hidden->getComponent<RigidBody>()->isInWorld();
        world().destroyImmediate(bystander);
    }
};

// Counts what it hears into a number that outlives it.
class Ear : public Behaviour {
  public:
    int* heard = nullptr;
    void onCollisionEnter(const Collision&) override { ++*heard; }
    void onCollisionStay(const Collision&) override { ++*heard; }
    void onTriggerEnter(Collider&) override { ++*heard; }
};

}  // namespace

TEST_F(PhysicsLifecycle, ChangesMadeInCallbacksApplyRightAfterTheStep) {
    Object* zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->getComponent<Collider>()->setIsTrigger(true);
    auto* reactor = zone->addComponent<Reactor>();
    Object* ragdoll = box("Ragdoll", {-10, 5, 0}, {1, 1, 1}, 1);
    ragdoll->setActive(false);
    reactor->hidden = ragdoll;
    // The bystander touches the zone in the same step: it must hear nothing once destroyed.
    Object* bystander = box("Bystander", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
    bodyOf(bystander)->setUseGravity(false);
    int bystanderHeard = 0;
    bystander->addComponent<Ear>()->heard = &bystanderHeard;
    reactor->bystander = bystander;
    Object* ball = box("Ball", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
    bodyOf(ball)->setUseGravity(false);

    steps(2);
    ASSERT_NE(reactor->made, nullptr);
    EXPECT_FALSE(reactor->madeInWorldDuringCallback);
    EXPECT_FALSE(reactor->hiddenInWorldDuringCallback);
    EXPECT_TRUE(reactor->made->getComponent<RigidBody>()->isInWorld());
    EXPECT_TRUE(bodyOf(ragdoll)->isInWorld());
    EXPECT_EQ(bystanderHeard, 0);
    steps(10);
    EXPECT_LT(reactor->made->transform().position().y, 5);  // the new body falls
}

TEST_F(PhysicsLifecycle, ColliderAddedToAnObjectBeforeItsBodyJoinsTheBody) {
    Object* o = world().createObject("Late");
    o->transform().setPosition({0, 3, 0});
    o->addComponent<BoxCollider>();
    steps(1);
    EXPECT_EQ(o->getComponent<Collider>()->attachedRigidbody(), nullptr);  // static so far
    auto* b = o->addComponent<RigidBody>();
    steps(1);
    EXPECT_EQ(o->getComponent<Collider>()->attachedRigidbody(), b);
    ground(0);
    steps(100);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.01);  // it fell and landed as a box
    // Without its body the collider is static again and stays put.
    world().destroyImmediate(b);
    steps(5);
    EXPECT_EQ(o->getComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(o->getComponent<Collider>()->isInWorld());
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object(), o);
}

TEST_F(PhysicsLifecycle, DeactivatedBodyLeavesTheWorldAndComesBackAtRestWhereItWasLeft) {
    Object* crate = box("Crate", {0, 10, 0}, {1, 1, 1}, 1);
    steps(10);
    crate->setActive(false);
    steps(1);
    EXPECT_FALSE(bodyOf(crate)->isInWorld());
    float y = crate->transform().position().y;
    steps(10);
    RaycastHit hit;
    EXPECT_FALSE(physics->raycast({0, 20, 0}, {0, -1, 0}, 30, hit));
    EXPECT_EQ(crate->transform().position().y, y);

    crate->setActive(true);
    steps(10);
    EXPECT_TRUE(bodyOf(crate)->isInWorld());
    ASSERT_TRUE(physics->raycast({0, 20, 0}, {0, -1, 0}, 30, hit));
    EXPECT_EQ(hit.object(), crate);
    // Fell from rest, not with the speed it had when it left.
    EXPECT_NEAR(y - crate->transform().position().y, 55 * 9.81f * Time::kFixedStep * Time::kFixedStep, 0.005);
    EXPECT_NEAR(bodyOf(crate)->velocity().y, -9.81f * 10 * Time::kFixedStep, 1e-3);
}

TEST_F(PhysicsLifecycle, ObjectsOutliveTheirPhysicsWorldAndJoinTheNextOne) {
    Object* crate = box("Crate", {0, 10, 0}, {1, 1, 1}, 1);
    Object* arm = box("Arm", {3, 10, 0}, {0.2f, 1, 0.2f}, 1);
    arm->addComponent<CharacterJoint>()->connectedBody = bodyOf(crate);
    steps(5);
    engine.removeSystem(physics.get());
    physics.reset();
    // Nothing to simulate now, and nothing breaks; a push given meanwhile is not kept for later.
    bodyOf(crate)->addForce({0, 100, 0});
    crate->getComponent<Collider>()->setEnabled(false);
    crate->getComponent<Collider>()->setEnabled(true);
    float y = crate->transform().position().y;
    engine.run(5, Time::kFixedStep);
    EXPECT_EQ(crate->transform().position().y, y);

    physics = std::make_unique<PhysicsWorld>(world());
    engine.addSystem(physics.get());
    steps(10);
    EXPECT_TRUE(bodyOf(crate)->isInWorld());
    EXPECT_TRUE(arm->getComponent<CharacterJoint>()->isBuilt());
    // It came back at rest and fell freely for ten steps: the sum of n * g * dt^2 for n = 1..10.
    EXPECT_NEAR(y - crate->transform().position().y, 55 * 9.81f * Time::kFixedStep * Time::kFixedStep, 0.005);
    world().destroyImmediate(arm);
    steps(1);
}
