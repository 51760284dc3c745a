// The rules of one riding step, checked on a real bike by calling the step directly between physics steps.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BulletIncludes.h"
#include "game/audio/SoundController.h"
#include "tests/game/ride/RideFixture.h"

using namespace engine;
using ride_test::RideFixture;

namespace {

Vec3 totalForce(RigidBody* b) {
    const btVector3 f = b->bullet().getTotalForce();
    return {f.x(), f.y(), f.z()};
}

float pitchOf(const Transform& t) {
    return mathf::deltaAngle(0, t.localEulerAngles().x);
}

class RideStep : public RideFixture {
  protected:
    void SetUp() override {
        level();
        steps(60);  // settle on the ground (Idle: nothing drives)
        ASSERT_TRUE(front->isGrounded());
        ASSERT_TRUE(rear->isGrounded());
    }
    // Lifts the bike clear of the ground and runs one step so both wheels report the air.
    void lift(float pitch = 0) {
        bikeObj->transform().setPosition({0, 10, 0});
        bikeObj->transform().setEulerAngles({pitch, 90, 0});
        steps(1);
        ASSERT_FALSE(front->isGrounded());
        ASSERT_FALSE(rear->isGrounded());
        // The step in the air may have turned the bike a little: start each case from the exact pose.
        bikeObj->transform().setEulerAngles({pitch, 90, 0});
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    void ride(float throttle, float lean = 0) {
        input->VerticalAxis = throttle;
        input->horizontalAxis = lean;
        bike->OnAlive();
    }
};

}  // namespace

TEST_F(RideStep, ThrottleDrivesBothWheelsAndReleaseBrakesOnlyWithTheFrontWheelDown) {
    bike->ForwardSpeed = 10;
    body->setMass(2);
    ride(0);
    EXPECT_EQ(front->motorTorque, 0);
    EXPECT_EQ(rear->motorTorque, 0);
    EXPECT_EQ(front->brakeTorque, 4400);
    EXPECT_EQ(rear->brakeTorque, 2400);

    lift();
    struct Case {
        float throttle, motor;
    } cases[] = {{1, 30}, {-0.5f, -15}, {0, -15}};  // released in the air: the last torques keep acting
    for (auto c : cases) {
        ride(c.throttle);
        EXPECT_EQ(front->motorTorque, c.motor) << "throttle " << c.throttle;
        EXPECT_EQ(rear->motorTorque, c.motor) << "throttle " << c.throttle;
        EXPECT_EQ(front->brakeTorque, 0);
        EXPECT_EQ(rear->brakeTorque, 0);
    }
}

TEST_F(RideStep, ThrottleClearsDragAndAFrontWheelInTheAirClearsASceneDrag) {
    body->setDrag(0.5f);
    body->setAngularDrag(0.05f);
    ride(0);
    EXPECT_EQ(body->drag(), 0.5f) << "front wheel on the ground";
    EXPECT_EQ(body->angularDrag(), 0.05f);

    lift();
    ride(0);
    EXPECT_EQ(body->drag(), 0);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.1f);

    body->setDrag(0.5f);
    ride(1);
    EXPECT_EQ(body->drag(), 0);
    EXPECT_EQ(body->angularDrag(), 3) << "the throttle's angular drag; the air rule needs a drag";
}

TEST_F(RideStep, LeaningPitchesInTheAirBackwardsTwiceAsHardAndTheRightingActsOnTheResult) {
    struct Case {
        float pitch, lean, expected;
    } cases[] = {
        {0, -1, -2 * 0.98f}, {0, 1, 1 * 0.98f}, {10, -1, 8 * 0.98f}, {10, 0.5f, 10.5f * 0.98f}, {10, 0, 10},
    };
    for (auto c : cases) {
        lift(c.pitch);
        ride(0, c.lean);
        EXPECT_NEAR(pitchOf(bikeObj->transform()), c.expected, 1e-3) << c.pitch << " leaning " << c.lean;
        EXPECT_EQ(bike->horizontal, c.lean < 0 ? 2 * c.lean : c.lean);
        EXPECT_NEAR(bikeObj->transform().localEulerAngles().y, 90, 1e-3);
    }
}

TEST_F(RideStep, WithBothWheelsDownTheLeanDoesNothing) {
    const Quat before = body->rotation();
    ride(0, -1);
    EXPECT_LT(Quat::angle(body->rotation(), before), 1e-3f);
}

TEST_F(RideStep, TheRearWheelOnTheGroundPushesTheFrontDownAtTheFrontWheel) {
    const float scale = ride_test::kMass / game::bikeController::kForceReferenceMass;
    const Vec3 force{0, -3 * 220.0f * scale, 0};
    ride(0);
    EXPECT_EQ(totalForce(body), force);
    // Applied at the front wheel, so it pitches the nose down: the moment about the centre of mass.
    const Vec3 lever = front->transform().position() - body->worldCenterOfMass();
    const btVector3 torque = body->bullet().getTotalTorque();
    EXPECT_NEAR(torque.z(), Vec3::cross(lever, force).z, 1e-2);
    EXPECT_LT(torque.z(), -100) << "nose down";
    lift();
    ride(0);
    EXPECT_EQ(totalForce(body), Vec3{}) << "no downforce in the air";
}

TEST_F(RideStep, TheLeanPitchesOnlyWhileTheRearWheelIsInTheAir) {
    // One wheel on a block, the other in the air: only the rear wheel's contact decides.
    struct Case {
        float blockX;  // under the front (+0.7) or the rear (-0.7) wheel
        bool leans;
    } cases[] = {{0.7f, true}, {-0.7f, false}};
    for (auto c : cases) {
        lift();
        Object* block = box("Block", {c.blockX, 10 - ride_test::kRestHeight - 0.5f, 0}, {0.3f, 1, 4});
        bikeObj->transform().setPosition({0, 10, 0});
        steps(1);
        bikeObj->transform().setEulerAngles({0, 90, 0});
        body->setVelocity({});
        body->setAngularVelocity({});
        ASSERT_NE(front->isGrounded(), rear->isGrounded()) << "block at " << c.blockX;
        ride(0, 1);
        // Leaning adds 1 degree; the righting then takes 2 % of the way back either way.
        EXPECT_NEAR(pitchOf(bikeObj->transform()), c.leans ? 0.98f : 0, 1e-3) << "block at " << c.blockX;
        world().destroyImmediate(block);
    }
}

TEST_F(RideStep, AStuckBikeOnItsWheelsIsPushedAlongTheGroundOnceThrottleIsHeldLongEnough) {
    // The push fires on the first step whose gathered time exceeds 0.3 s, summed as the bike sums it.
    int firing = 0;
    for (float t = 0; !(t > 0.3f); t += Time::kFixedStep) ++firing;
    const float push = 3 * 15000.0f * ride_test::kMass / game::bikeController::kForceReferenceMass;

    auto stuckStep = [&](float vx) {
        body->setVelocity({vx, 0, 0});
        const float before = totalForce(body).x;
        ride(1);
        return totalForce(body).x - before;
    };
    for (int n = 1; n < firing; ++n) EXPECT_EQ(stuckStep(0), 0) << "step " << n;
    EXPECT_NEAR(stuckStep(0), push, push * 1e-5) << "along the level ground";
    EXPECT_EQ(bike->stuckTime, 0);

    // Moving forward (x-speed 1 and up) or letting go breaks the count: a start from standstill that gets
    // going within the time never fires.
    for (float breaker : {1.0f, 5.0f}) {
        for (int n = 0; n < firing - 3; ++n) EXPECT_EQ(stuckStep(0), 0);
        EXPECT_EQ(stuckStep(breaker), 0);
        EXPECT_EQ(bike->stuckTime, 0) << "moving at " << breaker;
    }
    for (int n = 0; n < firing - 3; ++n) EXPECT_EQ(stuckStep(0), 0);
    ride(0);
    EXPECT_EQ(bike->stuckTime, 0) << "throttle released";
}

TEST_F(RideStep, NoStuckPushInTheAirOrReared) {
    struct Case {
        const char* what;
        float pitch;  // degrees, negative is nose up
        bool inAir;
    } cases[] = {{"in the air", 0, true},
                 {"reared up against a wall", -60, false},
                 {"standing on its nose", 60, false}};
    for (auto c : cases) {
        if (c.inAir) {
            lift();
        } else {
            // The low wheel's suspension top 0.2 above the ground: its slanted ray reaches it.
            auto place = [&] {
                bikeObj->transform().setPosition({0, 0.856f, 0});
                bikeObj->transform().setEulerAngles({c.pitch, 90, 0});
            };
            place();
            steps(1);
            place();
            ASSERT_TRUE(front->isGrounded() || rear->isGrounded()) << c.what;
        }
        float pushed = 0;
        for (int n = 0; n < 40; ++n) {
            body->setVelocity({});
            const float before = totalForce(body).length();
            ride(1);
            pushed = std::max(pushed, totalForce(body).length() - before);
        }
        EXPECT_LT(pushed, 3 * 220.0f) << c.what << ": no more than the downforce";
        EXPECT_EQ(bike->stuckTime, 0) << c.what;
    }
}

TEST_F(RideStep, SpeedLimitsAndThePinnedPlane) {
    lift();
    bike->MaxMoveVel = 20;
    bike->MaxRearMoveVel = 5;
    bike->MaxHeightVelocity = 10;
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{25, 3, 0}, {20, 3, 0}},     {{-8, 3, 0}, {-5, 3, 0}},   {{25, 12, 0}, {25, 10, 0}},
        {{-8, 12, 0}, {-8, 10, 0}},   {{10, 12, 0}, {10, 10, 0}}, {{10, 3, 0}, {10, 3, 0}},
        {{-5, -20, 0}, {-5, -20, 0}},
    };
    for (auto c : cases) {
        bikeObj->transform().setPosition({3, 10, 0.6f});
        body->setVelocity(c.in);
        ride(0);
        const Vec3 v = body->velocity();
        EXPECT_NEAR(v.x, c.out.x, 1e-4) << c.in.x << ", " << c.in.y;
        EXPECT_NEAR(v.y, c.out.y, 1e-4) << c.in.x << ", " << c.in.y;
        EXPECT_EQ(bikeObj->transform().position(), (Vec3{3, 10, 0})) << "z pinned to the plane";
    }
}

TEST_F(RideStep, WheelModelsAndSuspensionFollowTheWheelHeights) {
    lift();
    const Quat marker = Quat::euler(1, 2, 3);
    frontMesh->setRotation(marker);
    rearMesh->setRotation(marker);
    fork->setLocalPosition({9, 9, 9});
    swingArm->setLocalEulerAngles({5, 0, 0});
    body->setVelocity({0.9f, 0, 0});  // below a speed of 1 nothing moves
    ride(0);
    EXPECT_EQ(fork->localPosition(), (Vec3{9, 9, 9}));
    EXPECT_NEAR(swingArm->localEulerAngles().x, 5, 1e-3);
    EXPECT_LT(Quat::angle(frontMesh->rotation(), marker), 1e-3f);

    // In the air a wheel hangs at full travel: its height in the bike's frame is its local y minus that.
    auto setHeights = [&](float frontY, float rearY) {
        front->transform().setLocalPosition({0, frontY + ride_test::kTravel, 0.7f});
        rear->transform().setLocalPosition({0, rearY + ride_test::kTravel, -0.7f});
    };
    struct Case {
        float frontY, rearY, armAngle;
        Vec3 forkAt;
    } cases[] = {
        {0.2f, 0.55f, -2, {0, 0.2f, 0.7f}},        // fork fully in below 0.288
        {0.6f, 0.56f, -8.39f, {0, 0.4f, 0.7f}},    // fully out above 0.5570255
        {0.42251275f, 0.3f, -2, {0, 0.3f, 0.7f}},  // halfway
    };
    for (auto c : cases) {
        setHeights(c.frontY, c.rearY);
        body->setVelocity({3, 0, 0});
        ride(0);
        EXPECT_NEAR(bike->localY, c.frontY, 1e-4);
        EXPECT_NEAR(bike->backWheelLocalPos, c.rearY, 1e-4);
        EXPECT_NEAR(mathf::deltaAngle(0, swingArm->localEulerAngles().x), c.armAngle, 1e-3)
            << "rear " << c.rearY;
        const Vec3 f = fork->localPosition();
        EXPECT_NEAR(f.y, c.forkAt.y, 1e-4) << "front " << c.frontY;
        EXPECT_NEAR(f.z, c.forkAt.z, 1e-5);
    }
    Vec3 p;
    Quat q;
    front->getWorldPose(p, q);
    EXPECT_LT(Quat::angle(frontMesh->rotation(), q), 1e-3f);
    rear->getWorldPose(p, q);
    EXPECT_LT(Quat::angle(rearMesh->rotation(), q), 1e-3f);
}

TEST_F(RideStep, TheRiderPoseFootDownAndEngineSoundFollowTheInputs) {
    Object* s = world().createObject("EngineSound");
    game::SoundController::engineSound = s->addComponent<AudioSource>();
    steps(20);  // past the first second of the level
    body->setVelocity({});
    ride(1, -1);
    EXPECT_EQ(animator->getFloat("posex"), -1);
    EXPECT_EQ(animator->getFloat("posey"), 1);
    EXPECT_FLOAT_EQ(game::SoundController::engineSound->pitch(), 1.2f);
    EXPECT_TRUE(animator->isTriggerSet("FootDown")) << "front wheel down, standing still";
    animator->resetTrigger("FootDown");

    ride(0);
    EXPECT_FLOAT_EQ(game::SoundController::engineSound->pitch(), 1.0f);
    EXPECT_FALSE(animator->isTriggerSet("FootDown")) << "the foot is still down";
    body->setVelocity({2.5f, 0, 0});
    ride(0);  // faster than 2: the foot comes up
    body->setVelocity({});
    ride(0);
    EXPECT_FALSE(animator->isTriggerSet("FootDown")) << "within a second of the last foot-down";
    steps(60);
    body->setVelocity({});
    ride(0);
    EXPECT_TRUE(animator->isTriggerSet("FootDown"));
    game::SoundController::engineSound = nullptr;
}

TEST_F(RideStep, ASwitchedOffBikeStopsDrivingItsWheelsAndStaysStoppedOnceHalted) {
    startRide();
    input->OnUpwardKeyPress();
    seconds(1);
    ASSERT_GT(front->motorTorque, 0);
    ASSERT_GT(body->velocity().x, 1);
    bike->setEnabled(false);
    EXPECT_EQ(front->motorTorque, 0);
    EXPECT_EQ(rear->motorTorque, 0);
    bike->holdStill();
    EXPECT_EQ(body->velocity(), Vec3{});
    EXPECT_EQ(front->brakeTorque, body->mass() * 2200);
    EXPECT_EQ(rear->brakeTorque, body->mass() * 2200);
    seconds(2);
    EXPECT_LT(std::abs(body->velocity().x), 0.05f) << "the spinning wheels drove the stopped bike on";
}
