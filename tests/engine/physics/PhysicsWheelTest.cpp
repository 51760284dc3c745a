#include <cmath>

#include "engine/math/Scalar.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::bodyOf;

namespace {

// A two-wheeled chassis facing +x, held to the x-y plane like the bike: wheels 0.7 ahead and behind,
// their suspension tops 0.1 below the body's origin.
constexpr float kMass = 100, kRadius = 0.3f, kTravel = 0.3f, kWheelMass = 10;
constexpr float kTop = 0.1f;
// At rest the suspension sits at targetPosition (0.5): body height = ground + radius + half the travel + top.
constexpr float kRestHeight = kRadius + 0.5f * kTravel + kTop;
constexpr float kWheelInertia = 0.5f * kWheelMass * kRadius * kRadius;
constexpr float kEffectiveMass = kMass + 2 * kWheelInertia / (kRadius * kRadius);

class PhysicsWheel : public physics_test::PhysicsFixture {
  protected:
    Object* chassis = nullptr;
    RigidBody* body = nullptr;
    WheelCollider* front = nullptr;
    WheelCollider* rear = nullptr;

    void buildChassis(const Vec3& at, const Quat& rotation = Quat::euler(0, 90, 0)) {
        chassis = world().createObject("Chassis");
        chassis->transform().setPosition(at);
        chassis->transform().setRotation(rotation);
        body = chassis->addComponent<RigidBody>();
        body->setMass(kMass);
        body->setConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationY |
                             RigidbodyConstraints::FreezeRotationZ);
        Object* frame = world().createObject("Frame", chassis);
        frame->addComponent<BoxCollider>()->setSize({0.4f, 0.2f, 1.2f});
        front = wheel("Front", 0.7f);
        rear = wheel("Rear", -0.7f);
    }
    WheelCollider* wheel(const char* name, float z) {
        Object* o = world().createObject(name, chassis);
        o->transform().setLocalPosition({0, -kTop, z});
        auto* w = o->addComponent<WheelCollider>();
        w->radius = kRadius;
        w->suspensionDistance = kTravel;
        w->suspensionSpring = {20000, 2000, 0.5f};
        w->mass = kWheelMass;
        w->wheelDampingRate = 0;
        return w;
    }
    // Distance along a slope rising at `deg` towards +x.
    float along(float deg) const {
        Vec3 p = chassis->transform().position();
        return p.x * std::cos(deg * mathf::Deg2Rad) + p.y * std::sin(deg * mathf::Deg2Rad);
    }
    float speedAlong(float deg) const {
        Vec3 v = body->velocity();
        return v.x * std::cos(deg * mathf::Deg2Rad) + v.y * std::sin(deg * mathf::Deg2Rad);
    }
};

}  // namespace

TEST_F(PhysicsWheel, ChassisSettlesAtItsRestingSuspensionHeightWithWheelPosesOnTheGround) {
    ground(0);
    buildChassis({0, 0.62f, 0});
    steps(150);
    EXPECT_NEAR(chassis->transform().position().y, kRestHeight, 2e-3);
    EXPECT_NEAR(body->velocity().length(), 0, 1e-3);
    EXPECT_NEAR(front->sprungMass() + rear->sprungMass(), kMass, 1e-3);
    for (auto* w : {front, rear}) {
        ASSERT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_NEAR(hit.point.y, 0, 1e-3);
        EXPECT_NEAR(hit.force, kMass / 2 * 9.81f, 5);
        Vec3 p;
        Quat q;
        w->getWorldPose(p, q);
        EXPECT_NEAR(p.y, kRadius, 2e-3);  // the wheel's centre one radius above the ground
        EXPECT_NEAR(p.x, w == front ? 0.7f : -0.7f, 2e-3);
        EXPECT_NEAR(p.z, 0, 1e-5);
    }
    // A wheel that finds no ground hangs at full travel.
    chassis->transform().setPosition({0, 5, 0});
    steps(1);
    Vec3 p;
    Quat q;
    front->getWorldPose(p, q);
    EXPECT_FALSE(front->isGrounded());
    EXPECT_NEAR(p.y, chassis->transform().position().y - kTop - kTravel, 1e-3);
}

TEST_F(PhysicsWheel, MotorTorqueDrivesTheChassisAndTheWheelsRollWithIt) {
    ground(0);
    buildChassis({0, kRestHeight, 0});
    steps(50);
    const float torque = 30;
    front->motorTorque = rear->motorTorque = torque;
    float x0 = chassis->transform().position().x;
    steps(100);
    // Rolling without slip: the two wheels' push accelerates the body and spins up the wheels.
    float expected = 2 * torque / kRadius / kEffectiveMass * 2.0f;
    EXPECT_NEAR(body->velocity().x, expected, 0.03f * expected);
    EXPECT_NEAR(chassis->transform().position().y, kRestHeight, 0.01);
    EXPECT_EQ(chassis->transform().position().z, 0);
    for (auto* w : {front, rear}) {
        EXPECT_NEAR(w->rpm(), body->velocity().x / kRadius * 60 / (2 * mathf::PI), 0.02f * w->rpm());
        // The pose turns with the distance rolled.
        Vec3 p;
        Quat q;
        w->getWorldPose(p, q);
        Quat spin = w->transform().rotation().inverse() * q;
        float turned = 2 * std::atan2(spin.x, spin.w);
        float rolled = std::fmod((chassis->transform().position().x - x0) / kRadius, 2 * mathf::PI);
        float diff = std::remainder(turned - rolled, 2 * mathf::PI);
        EXPECT_NEAR(diff, 0, 0.1);
    }
}

TEST_F(PhysicsWheel, BrakeTorqueStopsTheChassisOnASlopeAndHoldsIt) {
    const float slope = 10;
    Object* hill = box("Hill", {0, -0.5f, 0}, {200, 1, 20});
    hill->transform().setRotation(Quat::euler(0, 0, slope));
    // Standing on the slope at the origin, pitched up with it.
    Quat pitched = Quat::angleAxis(slope, Vec3::forward()) * Quat::euler(0, 90, 0);
    buildChassis(pitched * Vec3(0, kRestHeight, 0) + Vec3(0, 0.01f, 0), pitched);
    front->brakeTorque = rear->brakeTorque = 5000;
    steps(50);
    float held = along(slope);
    steps(100);
    EXPECT_NEAR(along(slope) - held, 0, 2e-3);

    // Released, it rolls down.
    front->brakeTorque = rear->brakeTorque = 0;
    steps(50);
    float gravityPull = kMass * 9.81f * std::sin(slope * mathf::Deg2Rad);
    float rolling = -gravityPull / kEffectiveMass * 1.0f;
    EXPECT_NEAR(speedAlong(slope), rolling, 0.05f * std::fabs(rolling));

    // A moderate brake stops it in the time its deceleration gives, then holds it.
    const float brake = 60;
    front->brakeTorque = rear->brakeTorque = brake;
    float deceleration = (2 * brake / kRadius - gravityPull) / kEffectiveMass;
    int stopSteps = static_cast<int>(std::lround(-speedAlong(slope) / deceleration / Time::kFixedStep));
    steps(stopSteps - 4);
    EXPECT_LT(speedAlong(slope), -0.05f);  // not yet
    EXPECT_LT(rear->spinSpeed(), -0.1f);
    steps(8);
    // The wheels are held; the body only rocks forward on its springs.
    EXPECT_NEAR(front->spinSpeed(), 0, 1e-3);
    EXPECT_NEAR(rear->spinSpeed(), 0, 1e-3);
    steps(50);
    held = along(slope);
    steps(100);
    EXPECT_NEAR(along(slope) - held, 0, 2e-3);
    EXPECT_NEAR(speedAlong(slope), 0, 1e-3);
}

TEST_F(PhysicsWheel, WheelInTheAirKeepsSpinningAndSlowsByItsOwnFriction) {
    buildChassis({0, 20, 0});
    body->setUseGravity(false);
    front->wheelDampingRate = 0.25f;
    const float torque = 5, damping = 0.25f, dt = Time::kFixedStep;
    const float keep = 1 - damping * dt / kWheelInertia;  // per step
    front->motorTorque = torque;
    steps(50);
    EXPECT_FALSE(front->isGrounded());
    float spunUp = torque / damping * (1 - std::pow(keep, 50.0f));
    EXPECT_NEAR(front->spinSpeed(), spunUp, 1e-3f * spunUp);
    front->motorTorque = 0;
    steps(50);
    EXPECT_NEAR(front->spinSpeed(), spunUp * std::pow(keep, 50.0f), 1e-3f * spunUp);
    // A brake in the air takes brake * dt / inertia off the spin each step, down to stopped.
    float left = front->spinSpeed();
    front->brakeTorque = 10;
    steps(1);
    EXPECT_NEAR(front->spinSpeed(), left * keep - 10 * dt / kWheelInertia, 1e-3);
    steps(100);
    EXPECT_EQ(front->spinSpeed(), 0);
    EXPECT_EQ(body->velocity().length(), 0);  // the spin alone does not move the body
}

TEST_F(PhysicsWheel, ChassisRollsOverTheSeamsOfARoadOfSlabsWithoutABump) {
    for (int i = 0; i < 30; ++i) box("Slab", {-5.0f + i, -0.5f, 0}, {1, 1, 4});
    buildChassis({0, kRestHeight, 0});
    steps(50);
    front->motorTorque = rear->motorTorque = 30;
    float bump = 0;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        bump = std::max(bump, std::fabs(body->velocity().y));
    }
    EXPECT_GT(chassis->transform().position().x, 5);  // a dozen seams crossed by each wheel
    EXPECT_LT(bump, 0.01f);
}

TEST_F(PhysicsWheel, SidewaysSlipIsResistedByTheSidewaysFrictionCurve) {
    ground(0);
    buildChassis({0, kRestHeight, 0});
    body->setConstraints(RigidbodyConstraints::FreezeRotation);  // free to slide off the x-y plane
    steps(50);
    const float slide = 2;
    body->setVelocity({0, 0, slide});
    // Sliding with a slip past the curve's asymptote (0.5), the tyres hold back with 0.75 of the load.
    const float grip = front->sidewaysFriction.asymptoteValue * front->sidewaysFriction.stiffness;
    steps(5);
    EXPECT_NEAR(body->velocity().z, slide - grip * 9.81f * 5 * Time::kFixedStep, 0.03);
    EXPECT_TRUE(front->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(front->getGroundHit(hit));
    EXPECT_GT(std::fabs(hit.sidewaysSlip), 0.5f);
    // Once the slip is small the tyres grip and the slide stops.
    steps(30);
    EXPECT_NEAR(body->velocity().z, 0, 1e-3);
    EXPECT_NEAR(body->velocity().x, 0, 1e-3);
}

// Bullet's own ray test now and then misses a wide box outright; every short wheel-length ray across such
// grounds must find the top face, and a bike driven across them never loses a wheel.
TEST_F(PhysicsWheel, WheelRaysFindWideBoxGroundsEverywhere) {
    for (float width : {200.0f, 250.0f, 500.0f}) {
        Object* slab = box("Slab", {width / 2 - 20, -0.5f, 0}, {width, 1, 10});
        steps(1);
        int misses = 0, wrong = 0;
        for (int i = 0; i < 4000; ++i) {
            const float x = -19.0f + (width - 2) * static_cast<float>(i) / 4000;
            RaycastHit hit;
            if (!physics->raycast({x, 0.55f, 0}, {0, -1, 0}, 0.6f, hit))
                ++misses;
            else if (std::fabs(hit.point.y) > 1e-4f || hit.normal.y < 0.9999f)
                ++wrong;
        }
        EXPECT_EQ(misses, 0) << "width " << width;
        EXPECT_EQ(wrong, 0) << "width " << width;
        world().destroyImmediate(slab);
    }

    box("Slab", {230, -0.5f, 0}, {500, 1, 10});
    buildChassis({0, kRestHeight, 0});
    steps(50);
    front->motorTorque = rear->motorTorque = 60;
    int airborne = 0, n = 0;
    for (; chassis->transform().position().x < 400 && n < 3000; ++n) {
        steps(1);
        airborne += !front->isGrounded() + !rear->isGrounded();
    }
    EXPECT_LT(n, 3000) << "rode across";
    EXPECT_EQ(airborne, 0);
    EXPECT_NEAR(chassis->transform().position().y, kRestHeight, 0.05f) << "on its wheels, not its frame";
}
