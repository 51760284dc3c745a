/*
 * Runs small scenes through a real engine at a fixed step and checks what contacts, triggers and
 * raycasts report. The contact tests build their objects, attach a PhysicsRecorder to those that
 * should listen, step the world, then read the logged events and the final positions. The raycast
 * tests query the physics world directly and read the hit. Expected step numbers and speeds come
 * from adding gravity once per 0.02 s step, so the fall from rest after n steps is n(n+1)/2 * 9.81
 * * 0.0004. Tests that build a scene per case share one world and destroy their objects before the
 * next case.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::bodyOf;
using physics_test::Event;
using physics_test::PhysicsRecorder;

namespace {

class PhysicsContact : public physics_test::PhysicsFixture {};

// Every event between the first and the last is a continue, one per step.
void expectBeginContinuesEnd(const std::vector<Event>& ev) {
    // A fatal assertion returns from this helper when the list is short, so front(), back() and
    // the loop work on at least three events.
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(ev.front().kind, "enter");
    EXPECT_EQ(ev.back().kind, "exit");
    // The bound leaves out the last event, the exit. Each step number is compared with the event
    // before it, which for i = 1 is the enter.
    for (size_t i = 1; i + 1 < ev.size(); ++i) {
        EXPECT_EQ(ev[i].kind, "stay") << i;
        EXPECT_EQ(ev[i].step, ev[i - 1].step + 1) << i;
    }
}

}  // namespace

// The crate's bottom starts 0.5 above the floor. After 15 steps it has fallen 120 * 0.003924 =
// 0.47 and after 16 steps 136 * 0.003924 = 0.53, so the sixteenth step is the first to reach the
// floor.
TEST_F(PhysicsContact, LandingBoxBeginsContinuesAndEndsOnBothSides) {
    Object* floor = ground(0);
    auto* floorLog = floor->addComponent<PhysicsRecorder>();
    Object* crate = box("Crate", {0, 1, 0}, {1, 1, 1}, 2);
    crate->setTag("Cargo");
    auto* crateLog = crate->addComponent<PhysicsRecorder>();
    steps(60);
    // Lift it off and let it go up.
    bodyOf(crate)->setUseGravity(false);
    // With gravity off the crate rises 3 * 0.02 = 0.06 per step, so the contact ends within a step
    // or two.
    bodyOf(crate)->setVelocity({0, 3, 0});
    steps(10);

    for (auto* log : {crateLog, floorLog}) {
        SCOPED_TRACE(log == crateLog ? "crate" : "floor");
        expectBeginContinuesEnd(log->events);
        EXPECT_EQ(log->count("enter"), 1);
        EXPECT_EQ(log->count("exit"), 1);
        // The bottom reaches the floor after 16 steps; the contact shows within a step of that.
        EXPECT_GE(log->events.front().step, 16);
        EXPECT_LE(log->events.front().step, 17);
        // Lifted off after step 60.
        EXPECT_LE(log->events.back().step, 62);
    }
    EXPECT_EQ(crateLog->events.front().other, "Ground");
    EXPECT_EQ(crateLog->events.front().otherTag, "Floor");
    EXPECT_EQ(floorLog->events.front().other, "Crate");
    EXPECT_EQ(floorLog->events.front().otherTag, "Cargo");

    // What the crate felt at the landing: the floor coming up at the falling speed, pushing up.
    const Collision& landing = crateLog->events.front().collision;
    // The product is about 3.14. The tolerance of 0.25 leaves room for one more step of gravity,
    // which adds 0.196.
    EXPECT_NEAR(landing.relativeVelocity.y, 9.81f * 0.02f * 16, 0.25f);
    ASSERT_FALSE(landing.contacts.empty());
    for (auto& p : landing.contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3);
        EXPECT_NEAR(p.point.y, 0, 0.02);
    }
    EXPECT_GT(landing.impulse.y, 0);
    // Both sides hear of the same landing with opposite normals: up for the crate, down for the
    // floor.
    EXPECT_LT(floorLog->events.front().collision.contacts.front().normal.y, -0.999f);
}

// The zone spans x from 4 to 6 and the ball's radius is 0.5, so they overlap while the ball's
// centre is between 3.5 and 6.5. In each case exactly one of the two is the trigger, and the ball
// must cross undisturbed whichever it is.
TEST_F(PhysicsContact, TriggerReportsEnterAndExitOnceAndPushesNothing) {
    struct Case {
        const char* name;
        bool triggerMoves;  // else the zone is static and a solid ball crosses it
    };
    for (Case c : {Case{"static zone, solid ball", false}, Case{"trigger ball, static wall", true}}) {
        SCOPED_TRACE(c.name);
        Object* zone = box("Zone", {5, 0, 0}, {2, 2, 2});
        zone->setTag("CheckPoint");
        zone->getComponent<BoxCollider>()->setIsTrigger(!c.triggerMoves);
        auto* zoneLog = zone->addComponent<PhysicsRecorder>();
        Object* ball = world().createObject("Ball");
        auto* rb = ball->addComponent<RigidBody>();
        rb->setUseGravity(false);
        auto* sphere = ball->addComponent<SphereCollider>();
        sphere->setRadius(0.5f);
        sphere->setIsTrigger(c.triggerMoves);
        auto* ballLog = ball->addComponent<PhysicsRecorder>();
        rb->setVelocity({10, 0, 0});
        // The world's step count carries over from the first case to the second, so event steps
        // are measured from here.
        long start = world().time().fixedStepCount;
        steps(100);

        for (auto* log : {zoneLog, ballLog}) {
            // Matching the whole string also rules out collision events and repeated enters.
            ASSERT_EQ(log->kinds(), "trigger-enter trigger-exit");
            // Overlap from x = 3.5 (after 17.5 steps) to x = 6.5 (32.5 steps); a step's state is seen
            // by the next step's collision pass.
            EXPECT_NEAR(log->events[0].step - start, 19, 1);
            // The ball moves 0.2 per step. After 18 steps it is at 3.6, the first overlap, seen in
            // step 19; after 33 steps it is at 6.6, the first position clear of the zone, seen in
            // step 34.
            EXPECT_NEAR(log->events[1].step - start, 34, 1);
        }
        EXPECT_EQ(zoneLog->events[0].other, "Ball");
        EXPECT_EQ(ballLog->events[0].other, "Zone");
        EXPECT_EQ(ballLog->events[0].otherTag, "CheckPoint");
        EXPECT_NEAR(rb->velocity().x, 10, 1e-4);
        EXPECT_NEAR(ball->transform().position().y, 0, 1e-5);
        // Left in place, this zone would also be met by the next case's ball, which takes the same
        // path.
        world().destroyImmediate(zone);
        world().destroyImmediate(ball);
    }
}

TEST_F(PhysicsContact, ColliderTakenOutOfTheWorldAndPutBack) {
    struct Case {
        const char* name;
        // The floor is a parameter because each case builds its own.
        std::function<void(Object* floor, bool on)> toggle;
    };
    const Case cases[] = {
        {"collider disabled", [](Object* f, bool on) { f->getComponent<BoxCollider>()->setEnabled(on); }},
        {"object deactivated", [](Object* f, bool on) { f->setActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* floor = ground(0);
        Object* crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
        auto* log = crate->addComponent<PhysicsRecorder>();
        steps(20);
        // The crate must be at rest here, since the speed expected after the floor goes is counted
        // from zero.
        ASSERT_NEAR(crate->transform().position().y, 0.5f, 0.01);
        size_t before = log->events.size();
        c.toggle(floor, false);
        steps(5);
        // Nothing holds it up now: it falls freely, and no end is reported for a collider that left.
        EXPECT_NEAR(bodyOf(crate)->velocity().y, -9.81f * 5 * 0.02f, 0.02);
        EXPECT_EQ(log->events.size(), before);
        // In five steps the crate has dropped 15 * 0.003924 = 0.059, so the returning floor
        // overlaps it and has to push it out.
        c.toggle(floor, true);
        steps(60);
        // One enter comes from the first resting contact and one from the floor's return. Taking
        // the floor away adds no exit, so enters and exits do not pair up here.
        EXPECT_EQ(log->count("enter"), 2);
        EXPECT_EQ(log->count("exit"), 0);
        EXPECT_EQ(log->events.back().kind, "stay");
        EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01);  // pushed back up onto the floor
        world().destroyImmediate(floor);
        world().destroyImmediate(crate);
    }
}

TEST_F(PhysicsContact, ColliderDisabledInACallbackHearsAndCausesNothingMoreThatStep) {
    // The bike's side is created first, so it hears first and switches the obstacle off.
    Object* bike = box("Bike", {0, 0.5f, 0}, {1, 1, 1}, 1);
    auto* bikeLog = bike->addComponent<PhysicsRecorder>();
    Object* rock = ground(0, "Rock");
    auto* rockLog = rock->addComponent<PhysicsRecorder>();
    // Lands on the rock in the same step; its pair comes after the bike's.
    Object* crate = box("Crate", {5, 0.5f, 0}, {1, 1, 1}, 1);
    auto* crateLog = crate->addComponent<PhysicsRecorder>();
    // The collider in the event is the other side's, here the rock's. The recorder stores the
    // event before it calls this hook, so the bike's own enter is still logged.
    bikeLog->onEnter = [](const Collision& c) { c.collider->setEnabled(false); };
    steps(50);
    EXPECT_EQ(bikeLog->kinds(), "enter");
    EXPECT_EQ(bikeLog->events[0].other, "Rock");
    // The rock's side of the bike's pair and the crate's whole pair were still waiting when the
    // collider went off, and neither is delivered.
    EXPECT_TRUE(rockLog->events.empty());
    EXPECT_TRUE(crateLog->events.empty());
    // And both fell through.
    EXPECT_LT(bike->transform().position().y, -1);
    // Fifty steps of free fall cover 1275 * 0.003924 = 5.0, so a box that nothing holds ends far
    // below -1.
    EXPECT_LT(crate->transform().position().y, -1);
}

// The low slab's underside starts at 0.6 - 0.1 = 0.5, so the cart drops by 0.5 and takes both
// children along: Low from 0.6 to 0.1, High from 1.6 to 1.1.
TEST_F(PhysicsContact, CompoundBodyReportsItsHolderAndTheTouchingChildCollider) {
    Object* floor = ground(0);
    auto* floorLog = floor->addComponent<PhysicsRecorder>();
    Object* cart = world().createObject("Cart");
    cart->setTag("Player");
    cart->transform().setPosition({0, 1, 0});
    cart->addComponent<RigidBody>()->setMass(5);
    // Mass 0 gives the child no body of its own, so its collider counts as part of the cart's
    // body.
    Object* low = box("Low", {0, 0.6f, 0}, {2, 0.2f, 1}, 0, cart);
    Object* high = box("High", {0, 1.6f, 0}, {0.5f, 0.5f, 0.5f}, 0, cart);
    auto* cartLog = cart->addComponent<PhysicsRecorder>();
    auto* lowLog = low->addComponent<PhysicsRecorder>();
    steps(40);

    ASSERT_GE(cartLog->events.size(), 1u);
    const Collision& c = cartLog->events.front().collision;
    EXPECT_EQ(cartLog->events.front().other, "Ground");
    EXPECT_EQ(c.thisCollider, low->getComponent<Collider>());
    // The ground has a collider but no RigidBody to report.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GE(floorLog->events.size(), 1u);
    const Collision& f = floorLog->events.front().collision;
    EXPECT_EQ(floorLog->events.front().other, "Cart");
    EXPECT_EQ(floorLog->events.front().otherTag, "Player");
    EXPECT_EQ(f.collider, low->getComponent<Collider>());
    EXPECT_EQ(f.rigidbody, bodyOf(cart));
    EXPECT_TRUE(lowLog->events.empty());  // the body's holder hears, not the child
    // The low slab rests on the floor.
    EXPECT_NEAR(low->transform().position().y, 0.1f, 0.01);
    EXPECT_NEAR(high->transform().position().y, 1.1f, 0.01);
}

// Going down at x = 3, the ray passes the zone's top at 7, the high slab's at 3.1, the low slab's
// at 2.1 and the floor's at 0. The default query skips the trigger and stops at 3.1, a distance of
// 6.9. No step runs first, so the query has to see colliders that were only just added.
TEST_F(PhysicsContact, RaycastFindsTheNearestSolidColliderAndItsBody) {
    Object* floor = ground(0);
    Object* cart = world().createObject("Cart");
    cart->transform().setPosition({3, 2, 0});
    auto* rb = cart->addComponent<RigidBody>();
    rb->setIsKinematic(true);
    box("Low", {3, 2, 0}, {1, 0.2f, 1}, 0, cart);
    Object* high = box("High", {3, 3, 0}, {1, 0.2f, 1}, 0, cart);
    Object* zone = box("Zone", {3, 6, 0}, {2, 2, 2});
    zone->getComponent<Collider>()->setIsTrigger(true);

    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({3, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.distance, 6.9f, 1e-3);
    EXPECT_NEAR(hit.point.y, 3.1f, 1e-3);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
    EXPECT_EQ(hit.collider, high->getComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.object(), high);

    ASSERT_TRUE(physics->raycast({3, 10, 0}, {0, -1, 0}, 20, hit, PhysicsLayer::All));
    EXPECT_EQ(hit.object(), zone);  // triggers only when asked for
    ASSERT_TRUE(physics->raycast({-5, 10, 0}, {0, -1, 0}, 20, hit, PhysicsLayer::Static));
    EXPECT_EQ(hit.object(), floor);
    EXPECT_NEAR(hit.distance, 10, 1e-3);
    // The floor is 10 below the start, so a reach of 9.9 falls just short.
    EXPECT_FALSE(physics->raycast({-5, 10, 0}, {0, -1, 0}, 9.9f, hit));
    EXPECT_FALSE(physics->raycast({3, 10, 0}, {0, 1, 0}, 20, hit));
}

TEST_F(PhysicsContact, RayNearTheEdgeOfABoxGetsTheNormalOfTheFaceItEnters) {
    // Two road slabs side by side, and a tilted crate on a body.
    box("SlabA", {-1, -0.5f, 0}, {2, 1, 4});
    box("SlabB", {1, -0.5f, 0}, {2, 1, 4});
    Object* cart = world().createObject("Cart");
    cart->transform().setPosition({10, 2, 0});
    cart->transform().setRotation(Quat::euler(0, 0, 30));
    // Kinematic, so the cart does not fall during the step below and the expected distances hold.
    cart->addComponent<RigidBody>()->setIsKinematic(true);
    box("Crate", {10, 2, 0}, {1, 1, 1}, 0, cart);
    steps(1);
    struct Case {
        const char* name;
        Vec3 from, direction;
        Vec3 normal;
        float distance;
    };
    // The last case works in the crate's own axes. The ray starts 2 above the centre and the face
    // lies 0.5 above it, leaving 1.5 to travel; 0.499 along the face is 1 mm inside its edge at
    // 0.5.
    const Vec3 tiltedUp = Quat::euler(0, 0, 30) * Vec3::up();
    const Vec3 tiltedRight = Quat::euler(0, 0, 30) * Vec3::right();
    // The slabs meet at x = 0 and SlabB ends at x = 2. Each ray enters a face 1 mm from where
    // another face adjoins, and that neighbour's normal would be the wrong answer.
    const Case cases[] = {
        {"down, 1 mm before the seam", {-0.001f, 1, 0}, {0, -1, 0}, {0, 1, 0}, 1},
        {"down, 1 mm after the seam", {0.001f, 1, 0}, {0, -1, 0}, {0, 1, 0}, 1},
        {"down, 1 mm inside the outer edge", {1.999f, 1, 0}, {0, -1, 0}, {0, 1, 0}, 1},
        {"sideways, 1 mm below the top", {4, -0.001f, 0}, {-1, 0, 0}, {1, 0, 0}, 2},
        {"onto the tilted crate's top face near its edge",
         Vec3(10, 2, 0) + tiltedUp * 2 + tiltedRight * 0.499f, -tiltedUp, tiltedUp, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(physics->raycast(c.from, c.direction, 10, hit));
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
    }
}

// The deck has no body and its own transform is never set again; only the parent moves, after the
// collider has already been through some steps.
TEST_F(PhysicsContact, StaticColliderMovedWithItsParentIsMetWhereItIsNow) {
    Object* lift = world().createObject("Lift");
    box("Deck", {0, 1, 0}, {2, 0.2f, 2}, 0, lift);
    steps(5);
    lift->transform().setPosition({10, 2, 0});  // the deck is now at (10, 3, 0)
    Object* crate = box("Crate", {10, 5, 0}, {1, 1, 1}, 1);
    steps(100);
    RaycastHit hit;
    EXPECT_FALSE(physics->raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    // The crate covers x from 9.5 to 10.5 and the deck from 9 to 11, so a ray at 9.2 passes beside
    // the crate and meets the deck.
    ASSERT_TRUE(physics->raycast({9.2f, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.object()->name(), "Deck");
    EXPECT_NEAR(hit.point.y, 3.1f, 1e-3);
    EXPECT_NEAR(crate->transform().position().y, 3.6f, 0.01);  // resting on it
}
