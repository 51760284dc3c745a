/*
 * Gives the ride tests an engine with physics attached, builders for the level's objects and
 * helpers that advance time in whole physics steps. level() runs the builders one after another,
 * with the bike last, so that its hooks find the start point, camera and input already in the
 * world. A test then drives the ride by raising game events, changing the members the builders
 * filled in, and stepping. RideEvents is a separate component that a test can add to see what the
 * game raised in return.
 */
#pragma once
// A small level built in code on the real physics: ground, a start point, the follow camera, the input
// controller and a bike with two wheels, a rider model and a one-body ragdoll.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "game/controls/CameraController.h"
#include "game/controls/InputController.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/Velk.h"
#include "game/core/VelkEvents.h"
#include "game/ride/bikeController.h"

namespace ride_test {

// Records the sound names and ride events raised while it lives, in order.
class RideEvents : public engine::Component {
  public:
    // One list for sounds and ride events together, so that their order relative to each other can
    // be checked.
    std::vector<std::string> seen;
    // Subscribes on construction rather than in a hook, so recording starts as soon as the
    // component exists.
    RideEvents() {
        using game::VelkEvents;
        subscriptions.add(VelkEvents::PlaySingleShotSound, this, &RideEvents::Shot);
        subscriptions.add(VelkEvents::OnPlayerRespawn, this, &RideEvents::Respawn);
        subscriptions.add(VelkEvents::OnGameEnd, this, &RideEvents::End);
        subscriptions.add(VelkEvents::OnGameComplete, this, &RideEvents::Complete);
    }
    // Declared after the list, so it is destroyed before the list its handlers write to.
    game::EventSubscriptions subscriptions;
    // Each match adds 1, as a comparison converts to 0 or 1: after OnGameEnd, OnPlayerRespawn,
    // OnGameEnd the count of OnGameEnd is 2. A name that was not seen gives 0.
    int count(const std::string& what) const {
        int n = 0;
        for (auto& s : seen) n += s == what;
        return n;
    }
    // A sound carries its name in the sender's text; the other handlers store a fixed event name
    // instead.
    void Shot(const game::Sender& s, const game::EventArgs&) { seen.push_back(s.text()); }
    void Respawn(const game::Sender&, const game::EventArgs&) { seen.push_back("OnPlayerRespawn"); }
    void End(const game::Sender&, const game::EventArgs&) { seen.push_back("OnGameEnd"); }
    void Complete(const game::Sender&, const game::EventArgs&) { seen.push_back("OnGameComplete"); }
};

constexpr float kMass = 100;
constexpr float kWheelTop = 0.1f;  // the suspension tops sit this far below the bike's origin
// Half of this, 0.15, plus the wheel radius of 0.3 and the 0.1 drop of the suspension tops gives a
// kRestHeight of 0.55.
constexpr float kTravel = 0.3f;
constexpr float kRadius = 0.3f;
// At rest the suspension sits halfway: the bike's origin above the ground.
constexpr float kRestHeight = kRadius + 0.5f * kTravel + kWheelTop;

class RideFixture : public testing::Test {
  protected:
    RideFixture() : physics(std::make_unique<engine::PhysicsWorld>(engine.world())) {
        engine.addSystem(physics.get());
    }
    // The order matters. The scene goes first, while the physics its bodies and colliders use
    // still exists; then the system is taken out of the engine, which was given a plain pointer to
    // it; only then is it destroyed.
    ~RideFixture() override {
        engine.world().clearScene();
        engine.removeSystem(physics.get());
        physics.reset();
    }

    engine::World& world() { return engine.world(); }
    // Frames of one physics step each.
    void steps(int n) { engine.run(n, engine::Time::kFixedStep); }
    // Adding a half rounds to the nearest step. Plain truncation would turn a quotient of 149.9999
    // into 149 steps and end the wait one step early.
    void seconds(float s) { steps(static_cast<int>(s / engine::Time::kFixedStep + 0.5f)); }

    engine::Object* box(const std::string& name, const engine::Vec3& at, const engine::Vec3& size,
                        engine::Object* parent = nullptr) {
        engine::Object* o = world().createObject(name, parent);
        // A world position, even when a parent is given, and the centre of the box. There is no
        // RigidBody yet: a caller that wants the box to move adds one.
        o->transform().setPosition(at);
        o->addComponent<engine::BoxCollider>()->setSize(size);
        return o;
    }
    engine::Object* trigger(const std::string& name, const engine::Vec3& at, const engine::Vec3& size) {
        engine::Object* o = box(name, at, size);
        o->getComponent<engine::BoxCollider>()->setIsTrigger(true);
        return o;
    }
    // A static slab from x0 to x1 whose top is at height 0.
    engine::Object* ground(float x0 = -50, float x1 = 150) {
        // With the default ends the slab is 200 wide and centred on x = 50.
        return box("Ground", {(x0 + x1) / 2, -0.5f, 0}, {x1 - x0, 1, 10});
    }
    engine::Object* startPoint(const engine::Vec3& at) {
        // The dump reports this name as the first checkpoint, so renaming the object breaks that
        // test.
        engine::Object* s = world().createObject("StartPoint");
        s->setTag("StartSpawnPoint");
        s->transform().setPosition(at);
        return s;
    }
    void cameraAndInput() {
        input = world().createObject("InputController")->addComponent<game::InputController>();
        engine::Object* c = world().createObject("Main Camera");
        c->setTag("MainCamera");
        c->addComponent<engine::Camera>();
        camera = c->addComponent<game::CameraController>();
        camera->offset = {0, 2, -12};
    }

    // The bike upright, facing +x, at `at`, with its fields set before its hooks run.
    game::bikeController* buildBike(const engine::Vec3& at) {
        using namespace engine;
        World& w = world();
        // Opened before the first component is added. The controller is created halfway through,
        // when its wheels, meshes, rider and ragdoll are still unset, and its hooks must not run
        // until the rest is filled in.
        w.beginConstruction();
        bikeObj = w.createObject("Bike");
        bikeObj->setTag("Player");
        bikeObj->transform().setPosition(at);
        // Turns the bike's own +z towards world +x, so a wheel at local z = 0.7 is 0.7 ahead in
        // the riding direction.
        bikeObj->transform().setEulerAngles({0, 90, 0});
        body = bikeObj->addComponent<RigidBody>();
        body->setMass(kMass);
        // Keeps the ride in one vertical plane: no drift along z, and of the rotations just the
        // one about x is left, which for a bike built along its own z is the pitch.
        body->setConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationY |
                             RigidbodyConstraints::FreezeRotationZ);
        Object* frame = w.createObject("Frame", bikeObj);
        frame->addComponent<BoxCollider>()->setSize({0.4f, 0.3f, 1.4f});
        bike = bikeObj->addComponent<game::bikeController>();
        front = wheel("FrontWheel", 0.7f);
        rear = wheel("RearWheel", -0.7f);
        // Front first, here and in WheelMesh, so that an index means the same wheel in both lists.
        bike->wheelColliders = {front, rear};
        frontMesh = &w.createObject("FrontWheelModel", bikeObj)->transform();
        rearMesh = &w.createObject("RearWheelModel", bikeObj)->transform();
        bike->WheelMesh = {frontMesh, rearMesh};
        bike->teleScopeSuspensionRange = {{0, 0.4f, 0.7f}, {0, 0.2f, 0.7f}};
        dummy = &w.createObject("WheelHeightProbe", bikeObj)->transform();
        bike->WorldToLocalDumyTrans = dummy;
        com = &w.createObject("CenterOfMass", bikeObj)->transform();
        com->setLocalPosition({0, -0.1f, 0});
        bike->centerOfMass = com;
        fork = &w.createObject("Fork", bikeObj)->transform();
        swingArm = &w.createObject("SwingArm", bikeObj)->transform();
        bike->FrontSuspensionTrans = fork;
        bike->RearSuspensionTrans = swingArm;
        bike->camTarget = &w.createObject("CamTarget", bikeObj)->transform();
        rider = w.createObject("Rider", bikeObj);
        animator = rider->addComponent<Animator>();
        bike->CharAnimator = animator;
        ragdoll = w.createObject("Ragdoll", bikeObj);
        ragdoll->transform().setLocalPosition({0, 0.8f, 0});
        // box() takes a world position, so the ragdoll's own is passed in. For a bike at rest
        // height that is 0.55 + 0.8 = 1.35; a zero vector would leave the torso at the world's
        // origin.
        Object* torso = box("Torso", ragdoll->transform().position(), {0.3f, 0.6f, 0.3f}, ragdoll);
        torso->addComponent<RigidBody>()->setMass(20);
        bike->PlayerObject = rider;
        bike->RagdollObject = ragdoll;
        bike->ForwardSpeed = 60;
        bike->MaxMoveVel = 12;
        bike->MaxRearMoveVel = 4;
        bike->MaxHeightVelocity = 8;
        w.endConstruction(bikeObj);
        return bike;
    }
    // Parents the wheel to bikeObj, which must therefore be set before this is called. Here z runs
    // along the bike, positive to the front.
    engine::WheelCollider* wheel(const char* name, float z) {
        engine::Object* o = world().createObject(name, bikeObj);
        o->transform().setLocalPosition({0, -kWheelTop, z});
        auto* wc = o->addComponent<engine::WheelCollider>();
        wc->radius = kRadius;
        wc->suspensionDistance = kTravel;
        wc->suspensionSpring = {20000, 2000, 0.5f};
        wc->mass = 10;
        return wc;
    }
    // A level: ground, start point, camera and input, the bike resting at the start.
    void level(const engine::Vec3& start = {0, kRestHeight, 0}) {
        ground();
        // Shares the bike's position, so a bike put back on this point is at rest height again.
        startPoint(start);
        cameraAndInput();
        buildBike(start);
    }
    // Needs a built bike. The state is checked right after the event, without a step between, so
    // the start has to take effect inside the raise.
    void startRide() {
        game::VelkEvents::OnGameStart.raise();
        EXPECT_EQ(bike->playerState, game::PlayerStates::Alive);
    }

    // Must stay above physics, which is constructed from its world. The name is also that of the
    // namespace: before `::` the compiler ignores the member, so `engine::World` and
    // `engine.world()` can stand side by side.
    engine::Engine engine;
    std::unique_ptr<engine::PhysicsWorld> physics;
    // These point into the world's objects and do not own them. They are null until
    // cameraAndInput() or buildBike() has run.
    game::InputController* input = nullptr;
    game::CameraController* camera = nullptr;
    engine::Object* bikeObj = nullptr;
    engine::RigidBody* body = nullptr;
    game::bikeController* bike = nullptr;
    engine::WheelCollider* front = nullptr;
    engine::WheelCollider* rear = nullptr;
    engine::Transform *frontMesh = nullptr, *rearMesh = nullptr, *dummy = nullptr, *com = nullptr;
    engine::Transform *fork = nullptr, *swingArm = nullptr;
    engine::Object *rider = nullptr, *ragdoll = nullptr;
    engine::Animator* animator = nullptr;
};

}  // namespace ride_test
