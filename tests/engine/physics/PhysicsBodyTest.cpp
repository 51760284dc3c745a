/*
 * Runs rigid bodies through the engine's physics and compares them with values worked out by hand.
 * A typical test makes a body, sets it up through its RigidBody, advances it by fixed steps with
 * steps() or by frames with engine.run(), and then reads its transform and velocities. The cases
 * of a test share one world, so the loops destroy their objects before the next case begins. The
 * expected numbers rest on a fixed step of 0.02 s and a gravity of 9.81.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Scalar.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::bodyOf;
using physics_test::PhysicsRecorder;

namespace {

class PhysicsBody : public physics_test::PhysicsFixture {};

// Bullet integrates velocity first, then position (semi-implicit Euler): after n steps from rest
// the fall is g * dt^2 * n (n + 1) / 2.
float fallAfter(int n) {
    const float dt = Time::kFixedStep;
    // This is a little more than g t^2 / 2: 50 steps fall 9.81 * 0.0004 * 1275 = 5.003, not 4.905,
    // a difference the tests' tolerance of 0.001 would catch.
    return 9.81f * dt * dt * n * (n + 1) / 2;
}

}  // namespace

TEST_F(PhysicsBody, FallsFreelyForOneSecondAtEitherFrameRate) {
    struct Case {
        double frame;
        int frames;
    };
    // Both cases last one second, but only the first has one step per frame. At 60 frames a second
    // some frames run no step, and the fall must come out the same.
    for (Case c : {Case{0.02, 50}, Case{1.0 / 60, 60}}) {
        SCOPED_TRACE(c.frame);
        Object* o = box("Ball", {0, 10, 0}, {1, 1, 1}, 2);
        // The step count runs on through both cases, so only the difference is checked.
        long before = world().time().fixedStepCount;
        engine.run(c.frames, c.frame);
        ASSERT_EQ(world().time().fixedStepCount - before, 50);  // one second of fixed steps
        EXPECT_NEAR(o->transform().position().y, 10 - fallAfter(50), 1e-3);
        EXPECT_NEAR(bodyOf(o)->velocity().y, -9.81f, 1e-3);
        EXPECT_NEAR(o->transform().position().x, 0, 1e-6);
        world().destroyImmediate(o);
    }
}

TEST_F(PhysicsBody, DragAndAngularDragDampVelocityPerSecond) {
    Object* o = box("Puck", {0, 5, 0}, {1, 1, 1}, 1);
    RigidBody* b = bodyOf(o);
    b->setUseGravity(false);
    b->setDrag(2);
    b->setAngularDrag(0.5f);
    b->setVelocity({5, 0, 0});
    b->setAngularVelocity({0, 3, 0});
    // 50 steps are one second: 5 / 1.04^50 is about 0.70 and 3 / 1.01^50 about 1.82. Continuous
    // decay would give 0.68 for the first and miss the tolerance.
    steps(50);
    // Each step divides by (1 + drag * dt).
    EXPECT_NEAR(b->velocity().x, 5 * std::pow(1 / (1 + 2 * 0.02f), 50.0f), 1e-3);
    EXPECT_NEAR(b->angularVelocity().y, 3 * std::pow(1 / (1 + 0.5f * 0.02f), 50.0f), 1e-3);
}

TEST_F(PhysicsBody, LocksKeepTheBodyInThePlaneTurningOnlyAboutZ) {
    using C = RigidbodyConstraints;
    struct Case {
        const char* name;
        // After a quarter turn about y the body's own x axis lies along world z, so leaving x free
        // there allows the same turn as leaving z free on an upright body.
        Quat start;
        RigidbodyConstraints locks;
    };
    // Rotation locks are about the body's own axes: a body facing +x that may only pitch locks its y and z.
    const Case cases[] = {
        {"upright", Quat::identity(), C::FreezePositionZ | C::FreezeRotationX | C::FreezeRotationY},
        {"facing +x", Quat::euler(0, 90, 0), C::FreezePositionZ | C::FreezeRotationY | C::FreezeRotationZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = box("Plank", {0, 20, 0}, {0.4f, 0.3f, 2}, 3);
        o->transform().setRotation(c.start);
        RigidBody* b = bodyOf(o);
        b->setConstraints(c.locks);
        auto* push = o->addComponent<PhysicsRecorder>();
        // Off-axis forces at an off-centre point, and a torque about every axis.
        push->onFixed = [b, o] {
            b->addForceAtPosition({3, 2, 40}, o->transform().position() + Vec3(0.2f, 0.3f, 0.9f));
            b->addTorque({5, -4, 3});
        };
        steps(50);
        Vec3 p = o->transform().position();
        EXPECT_EQ(p.z, 0);
        EXPECT_GT(std::fabs(p.x), 0.01f);  // it did move in the plane
        // The turn since the start, in world space. A turn about z alone leaves the forward axis
        // where it was, so that axis must keep an x and y of 0.
        Quat turned = o->transform().rotation() * c.start.inverse();
        Vec3 z = turned * Vec3::forward();
        EXPECT_NEAR(z.x, 0, 1e-5);
        EXPECT_NEAR(z.y, 0, 1e-5);
        EXPECT_GT(Quat::angle(turned, Quat::identity()), 2.0f);  // and turned about z
        EXPECT_NEAR(b->angularVelocity().x, 0, 1e-5);
        EXPECT_NEAR(b->angularVelocity().y, 0, 1e-5);
        world().destroyImmediate(o);
    }
}

TEST_F(PhysicsBody, FreezeAllHoldsABodyStillUntilTheLocksAreRemoved) {
    Object* o = box("Bone", {0, 3, 0}, {0.2f, 0.5f, 0.2f}, 1);
    RigidBody* b = bodyOf(o);
    b->setConstraints(RigidbodyConstraints::FreezeAll);
    // This force must not be saved up. Otherwise the unlocked body would start at 100 / 1 * 0.02 =
    // 2 units per second upwards and miss the expected fall.
    b->addForce({100, 100, 100});
    steps(20);
    EXPECT_EQ(o->transform().position(), Vec3(0, 3, 0));
    b->setConstraints(RigidbodyConstraints::None);
    steps(10);
    EXPECT_NEAR(o->transform().position().y, 3 - fallAfter(10), 1e-3);
}

TEST_F(PhysicsBody, ExplosionPushesAwayFromALoweredCentreAndFallsOffWithDistance) {
    struct Case {
        const char* name;
        Vec3 centre;  // relative to the body's centre
        float radius, upwards;
        Vec3 direction;
        // Falloff is 1 - distance / radius, with the distance taken before the centre is lowered:
        // 1 - 1/5 = 0.8 and 1 - 1/4 = 0.75. Lowering changes only the direction, here from
        // sideways to diagonal. At distance 6 with radius 5 there is no push.
        float falloff;
    };
    const Case cases[] = {
        {"below", {0, -1, 0}, 5, 0, {0, 1, 0}, 0.8f},
        {"beside, lowered by one", {-1, 0, 0}, 4, 1, Vec3(1, 1, 0).normalized(), 0.75f},
        {"out of reach", {-6, 0, 0}, 5, 0.2f, {0, 0, 0}, 0},
    };
    const float force = 2000, mass = 2, dt = Time::kFixedStep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* floor = ground(0);
        Object* o = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, mass);
        steps(30);  // at rest on the floor
        RigidBody* b = bodyOf(o);
        ASSERT_NEAR(b->velocity().y, 0, 0.02);
        b->addExplosionForce(force, b->worldCenterOfMass() + c.centre, c.radius, c.upwards);
        steps(1);
        // The force acts for one step, so the first case gains 2000 * 0.8 / 2 * 0.02 = 16.
        Vec3 expected = c.direction * (force * c.falloff / mass * dt);
        // A pushed body leaves the floor, and gravity takes 0.196 from it in that step. One out of
        // reach is still carried by the floor, so its speed stays near 0.
        if (c.falloff > 0) expected.y -= 9.81f * dt;
        EXPECT_NEAR(b->velocity().x, expected.x, 0.02);
        EXPECT_NEAR(b->velocity().y, c.falloff > 0 ? expected.y : 0, 0.02);
        world().destroyImmediate(o);
        world().destroyImmediate(floor);
    }
}

TEST_F(PhysicsBody, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    struct Case {
        const char* name;
        // Only the parent case uses holder: moving it by the difference between the target and the
        // body's present place brings the body to the target.
        std::function<void(Object* body, Object* holder, const Vec3& to)> move;
    };
    const Case cases[] = {
        {"transform", [](Object* o, Object*, const Vec3& to) { o->transform().setPosition(to); }},
        {"body", [](Object* o, Object*, const Vec3& to) { bodyOf(o)->setPosition(to); }},
        {"parent", [](Object* o, Object* holder,
                      const Vec3& to) { holder->transform().translate(to - o->transform().position()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* holder = world().createObject("Holder");
        Object* o = box("Stone", {0, 10, 0}, {1, 1, 1}, 1, holder);
        steps(10);
        // Read before the move, when ten steps of falling have given about -1.96. A move that
        // cleared the velocity would show in the next step.
        float v = bodyOf(o)->velocity().y;
        c.move(o, holder, {4, 50, 0});
        steps(1);
        const float dt = Time::kFixedStep;
        EXPECT_NEAR(o->transform().position().x, 4, 1e-4);
        // Velocity is updated before position: v becomes about -2.158, so y ends 0.043 below 50.
        EXPECT_NEAR(o->transform().position().y, 50 + (v - 9.81f * dt) * dt, 1e-4);
        EXPECT_NEAR(bodyOf(o)->velocity().y, v - 9.81f * dt, 1e-4);
        world().destroyImmediate(holder);
    }
}

TEST_F(PhysicsBody, AForceAtTheCentreRightAfterATransformMoveDoesNotTurnTheBody) {
    Object* o = box("Crate", {0, 10, 0}, {1, 1, 1}, 2);
    RigidBody* b = bodyOf(o);
    b->setUseGravity(false);
    steps(2);
    // Moved far by its transform, then pushed through its new centre before any step has run.
    o->transform().setPosition({100, 10, 0});
    // 50 / 2 = 25, straight up. With the centre still taken to be at x 0, the push would act 100
    // units beside it and spin the body.
    b->addForceAtPosition({0, 50, 0}, b->worldCenterOfMass(), ForceMode::Impulse);
    // Measured one unit to the side, where a spin would add to the velocity; at the centre itself
    // it would not show.
    EXPECT_NEAR(b->pointVelocity(b->worldCenterOfMass() + Vec3{1, 0, 0}).y, 25, 1e-3)
        << "the velocity at a point is taken about the new centre";
    steps(1);
    EXPECT_NEAR(b->velocity().y, 25, 1e-3);
    EXPECT_NEAR(b->angularVelocity().z, 0, 1e-4) << "turned about the place it was moved from";
}

TEST_F(PhysicsBody, CentreOfMassSetAtRunTimeIsWhatTheBodyTurnsAbout) {
    Object* o = box("Hammer", {0, 5, 0}, {2, 0.2f, 0.2f}, 1);
    RigidBody* b = bodyOf(o);
    b->setUseGravity(false);
    steps(2);
    b->setCenterOfMass({0.8f, 0, 0});
    b->setAngularVelocity({0, 0, 2});
    steps(1);
    Vec3 pivot = b->worldCenterOfMass();
    EXPECT_NEAR(pivot.x, 0.8f, 1e-3);
    Vec3 start = o->transform().position();
    // 40 steps at 2 radians a second turn the body by 1.6 radians. The origin, 0.8 from the
    // centre, ends about 1.15 from where it was.
    steps(40);
    // The object's origin swings round the fixed centre of mass.
    EXPECT_NEAR(Vec3::distance(b->worldCenterOfMass(), pivot), 0, 2e-3);
    EXPECT_NEAR(Vec3::distance(o->transform().position(), pivot), 0.8f, 2e-3);
    EXPECT_GT(Vec3::distance(o->transform().position(), start), 0.5f);
}

TEST_F(PhysicsBody, KinematicBodyFollowsItsMovesAndPushesDynamicOnes) {
    Object* pusher = box("Pusher", {0, 5, 0}, {1, 1, 1}, 1);
    RigidBody* k = bodyOf(pusher);
    k->setIsKinematic(true);
    Object* ball = world().createObject("Ball");
    ball->transform().setPosition({2, 5, 0});
    auto* rb = ball->addComponent<RigidBody>();
    rb->setUseGravity(false);
    ball->addComponent<SphereCollider>()->setRadius(0.5f);
    auto* drive = pusher->addComponent<PhysicsRecorder>();
    // The target is taken from the present position, so the pusher gains 0.06 a step, and 0.06 /
    // 0.02 s is the speed of 3 expected below.
    drive->onFixed = [k, pusher] { k->movePosition(pusher->transform().position() + Vec3(0.06f, 0, 0)); };
    steps(40);
    EXPECT_NEAR(pusher->transform().position().y, 5, 1e-5);  // no gravity on a kinematic body
    EXPECT_NEAR(pusher->transform().position().x, 40 * 0.06f, 1e-4);
    EXPECT_NEAR(k->velocity().x, 3, 1e-3);  // worked out from the moves
    EXPECT_GT(rb->velocity().x, 2.9f);
    // Half the cube and the ball's radius put the centres 1 unit apart in contact; 0.9 allows for
    // a slight overlap.
    EXPECT_GT(ball->transform().position().x, pusher->transform().position().x + 0.9f);
}

TEST_F(PhysicsBody, SceneFieldsConfigureBodiesCollidersAndSurviveCopying) {
    Object* o = world().createObject("Configured");
    auto* b = o->addComponent<RigidBody>();
    auto* box = o->addComponent<BoxCollider>();
    // The field's set() returns an error text, empty on success. The assert leaves only this
    // lambda: a missing field is reported and not dereferenced, and the test goes on.
    auto set = [](Component* c, const char* field, const Value& v) {
        const FieldInfo* f = c->typeInfo()->field(field);
        ASSERT_NE(f, nullptr) << field;
        EXPECT_EQ(f->set(c, v), "") << field;
    };
    set(b, "mass", 4.0f);
    set(b, "drag", 0.5f);
    set(b, "useGravity", false);
    set(b, "centerOfMass", Vec3(0, -0.5f, 0));
    set(b, "constraints", ValueList{Value("FreezePositionZ"), Value("FreezeRotation")});
    set(box, "size", Vec3(2, 1, 1));
    set(box, "isTrigger", true);
    // An unknown name gives an error text, and the check of constraints() below shows that the
    // earlier locks are still in place.
    EXPECT_EQ(b->typeInfo()->field("constraints")->set(b, ValueList{Value("FreezeEverything")}).empty(),
              false);

    EXPECT_EQ(b->mass(), 4);
    EXPECT_EQ(b->constraints(), RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(box->size(), Vec3(2, 1, 1));

    Object* copy = world().instantiate(*o);
    auto* cb = copy->getComponent<RigidBody>();
    EXPECT_EQ(cb->mass(), 4);
    EXPECT_EQ(cb->drag(), 0.5f);
    EXPECT_FALSE(cb->useGravity());
    EXPECT_EQ(cb->centerOfMass(), Vec3(0, -0.5f, 0));
    EXPECT_EQ(cb->constraints(), b->constraints());
    EXPECT_TRUE(copy->getComponent<BoxCollider>()->isTrigger());
    // The copy is a working body of that mass: an impulse of 8 gives 2 units per second.
    cb->setConstraints(RigidbodyConstraints::None);
    steps(1);
    cb->addForce({8, 0, 0}, ForceMode::Impulse);
    // 8 / 4 = 2, read before another step runs, since the copied drag of 0.5 would then slow the
    // body.
    EXPECT_NEAR(cb->velocity().x, 2, 1e-5);
}

TEST_F(PhysicsBody, ForceModesChangeTheVelocityByTheirOwnMeasure) {
    struct Case {
        ForceMode mode;
        // Force gives 2 / 2 * 0.02 = 0.02, Acceleration 2 * 0.02 = 0.04, Impulse 2 / 2 = 1 and
        // VelocityChange 2. The first two act over the step's time; only Force and Impulse divide
        // by the mass.
        float speed;  // after one step, from a push of 2 along x on a 2 kg body
    };
    const float dt = Time::kFixedStep;
    for (Case c : {Case{ForceMode::Force, 2 / 2.0f * dt}, Case{ForceMode::Acceleration, 2 * dt},
                   Case{ForceMode::Impulse, 2 / 2.0f}, Case{ForceMode::VelocityChange, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Object* o = box("Puck", {0, 5, 0}, {1, 1, 1}, 2);
        RigidBody* b = bodyOf(o);
        b->setUseGravity(false);
        b->addForce({2, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(b->velocity().x, c.speed, 1e-5);
        world().destroyImmediate(o);
    }
    // Off the centre, an impulse also turns the body: a 1 kg unit cube has inertia 1/6 about each axis.
    Object* o = box("Cube", {0, 5, 0}, {1, 1, 1}, 1);
    RigidBody* b = bodyOf(o);
    b->setUseGravity(false);
    steps(1);
    // The point is in world space, 0.5 beside the centre. A lever of 0.5 times an impulse of 1,
    // divided by 1/6, gives 3 radians per second.
    b->addForceAtPosition({0, 1, 0}, {0.5f, 5, 0}, ForceMode::Impulse);
    EXPECT_NEAR(b->velocity().y, 1, 1e-5);
    EXPECT_NEAR(std::fabs(b->angularVelocity().z), 0.5f * 6, 1e-3);
    EXPECT_NEAR(b->angularVelocity().x, 0, 1e-5);
}

TEST_F(PhysicsBody, WithoutCollisionDetectionABodyFallsThroughTheFloorAndNoRayFindsIt) {
    ground(0);
    Object* o = box("Ghost", {0, 0.5f, 0}, {1, 1, 1}, 1);
    bodyOf(o)->setDetectCollisions(false);
    // Without contact the box falls 0.824 in 20 steps, to -0.324. Its top is then at 0.176, still
    // above the floor, so a ray from above would meet it before the ground if rays could find it.
    steps(20);
    EXPECT_NEAR(o->transform().position().y, 0.5f - fallAfter(20), 1e-3);
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object()->name(), "Ground");
    // Switched back on, it is solid again.
    bodyOf(o)->setDetectCollisions(true);
    steps(1);
    ASSERT_TRUE(physics->raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object(), o);
}

// At 60 frames a second over 50 steps a second, a body moving steadily is drawn moving the same distance
// every frame with interpolation on (its simulated state is the same either way), and a teleport is drawn
// at once rather than swept through.
TEST_F(PhysicsBody, AnInterpolatingBodyIsDrawnMovingEvenlyBetweenSteps) {
    const double frame = 1.0 / 60;
    // Runs one body in the given mode, records how far its child is drawn to move in each of 59
    // frames, and returns the simulated end position for comparison between the modes.
    auto ride = [&](RigidbodyInterpolation mode, std::vector<float>& drawnSteps) {
        Object* o = box("Mover", {0, 5, 0}, {1, 1, 1}, 10);
        RigidBody* b = bodyOf(o);
        b->setUseGravity(false);
        b->setInterpolation(mode);
        b->setVelocity({12, 0, 0});
        // Measuring a child checks that what hangs from the body is drawn along with it.
        Object* child = world().createObject("Marker", o);
        child->transform().setLocalPosition({0, 1, 0});
        engine.run(13, frame);  // with the 59 below, 72 frames: 60 whole steps, so both runs start alike
        float last = RigidBody::drawnPosition(child->transform()).x;
        for (int i = 0; i < 59; ++i) {
            engine.run(1, frame);
            const float now = RigidBody::drawnPosition(child->transform()).x;
            drawnSteps.push_back(now - last);
            last = now;
        }
        const Vec3 simulated = o->transform().position();
        world().destroyImmediate(o);
        return simulated;
    };
    std::vector<float> plain, smooth;
    const Vec3 a = ride(RigidbodyInterpolation::None, plain);
    const Vec3 b = ride(RigidbodyInterpolation::Interpolate, smooth);
    EXPECT_EQ(a, b) << "drawing does not change the simulation";
    // Six frames cover five steps, so one frame in six draws no motion, while the others jump 12 *
    // 0.02 = 0.24.
    EXPECT_EQ(*std::min_element(plain.begin(), plain.end()), 0) << "without it some frames show no motion";
    // If the smallest and the largest move are both 12 / 60 = 0.2, so are those between them.
    const auto [lo, hi] = std::minmax_element(smooth.begin(), smooth.end());
    EXPECT_NEAR(*lo, 12 * frame, 1e-3);
    EXPECT_NEAR(*hi, 12 * frame, 1e-3);

    Object* o = box("Jumper", {0, 5, 0}, {1, 1, 1}, 10);
    RigidBody* body = bodyOf(o);
    body->setUseGravity(false);
    body->setInterpolation(RigidbodyInterpolation::Interpolate);
    body->setVelocity({12, 0, 0});
    engine.run(10, frame);
    // The body was near x 2 until now. Blending the state before the jump with the one after it
    // would draw the body somewhere on the way.
    body->setPosition({100, 5, 0});
    EXPECT_EQ(body->drawnPosition(), (Vec3{100, 5, 0})) << "moved by game code: drawn where it is";
    // Several frames are checked, since a single one may run no step and a leftover old state
    // could show later.
    for (int i = 0; i < 3; ++i) {
        engine.run(1, frame);
        EXPECT_GT(body->drawnPosition().x, 99.9f) << "frame " << i << " after the teleport";
    }
}
