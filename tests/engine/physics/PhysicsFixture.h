/*
 * Logs the callbacks an object receives while a test steps the world, so that they can be checked
 * after the run. A test builds objects through the fixture, adds a PhysicsRecorder to those that
 * should listen and calls steps(); each recorded callback becomes an Event stamped with the
 * world's fixed step count. The fixture owns the physics world and lends the engine a raw pointer
 * to it.
 */
#pragma once
// A real engine with a physics world, stepped frame by frame, and a behaviour that records callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

struct Event {
    std::string kind;  // "enter", "stay", "exit", "trigger-enter", "trigger-exit"
    std::string other;
    std::string otherTag;
    long step;
    engine::Collision collision;  // a copy, for collision events (pointers not to be followed later)
};

// Records every contact and trigger callback of its object; hooks let a test act inside a callback.
class PhysicsRecorder : public engine::Behaviour {
  public:
    std::vector<Event> events;
    std::function<void(const engine::Collision&)> onEnter;
    std::function<void()> onFixed;

    void onFixedUpdate() override {
        if (onFixed) onFixed();
    }
    void onCollisionEnter(const engine::Collision& c) override {
        // Stored before the hook runs, so the event is logged whatever the hook then switches off.
        record("enter", c);
        if (onEnter) onEnter(c);
    }
    void onCollisionStay(const engine::Collision& c) override { record("stay", c); }
    void onCollisionExit(const engine::Collision& c) override { record("exit", c); }
    void onTriggerEnter(engine::Collider& other) override { recordTrigger("trigger-enter", other); }
    void onTriggerExit(engine::Collider& other) override { recordTrigger("trigger-exit", other); }

    int count(const std::string& kind) const {
        int n = 0;
        for (auto& e : events) n += e.kind == kind;
        return n;
    }
    // Joins the kinds in order with single spaces, such as "trigger-enter trigger-exit"; no events
    // give an empty string.
    std::string kinds() const {
        std::string s;
        for (auto& e : events) s += (s.empty() ? "" : " ") + e.kind;
        return s;
    }

  private:
    long step() const { return static_cast<long>(world().time().fixedStepCount); }
    void record(const char* kind, const engine::Collision& c) {
        // The name and tag are kept as strings, because the other object may be gone when the test
        // reads them.
        events.push_back({kind, c.name(), c.tag(), step(), c});
    }
    void recordTrigger(const char* kind, engine::Collider& other) {
        // A trigger callback hands over just a collider. If that belongs to a body, the body's
        // object is recorded, so a child collider appears under its holder's name.
        engine::Object* holder =
            other.attachedRigidbody() ? other.attachedRigidbody()->object() : other.object();
        events.push_back({kind, holder->name(), holder->tag(), step(), {}});
    }
};

class PhysicsFixture : public testing::Test {
  protected:
    PhysicsFixture() : physics(std::make_unique<engine::PhysicsWorld>(engine.world())) {
        engine.addSystem(physics.get());
    }
    ~PhysicsFixture() override {
        // Unregistered before it is destroyed, or the engine would be left with a dangling
        // pointer.
        engine.removeSystem(physics.get());
        physics.reset();
    }

    engine::World& world() { return engine.world(); }
    // One physics step per frame.
    void steps(int n) { engine.run(n, engine::Time::kFixedStep); }

    // A mass of 0 adds no body, which makes the box static or, under a parent with a body, part of
    // that body. The position is in world space even with a parent.
    engine::Object* box(const std::string& name, const engine::Vec3& at, const engine::Vec3& size,
                        float mass = 0, engine::Object* parent = nullptr) {
        engine::Object* o = world().createObject(name, parent);
        o->transform().setPosition(at);
        if (mass > 0) o->addComponent<engine::RigidBody>()->setMass(mass);
        o->addComponent<engine::BoxCollider>()->setSize(size);
        return o;
    }
    // A static slab whose top face is at height `top`.
    engine::Object* ground(float top = 0, const std::string& name = "Ground") {
        // The centre is half the thickness below the top: for top 0 the slab fills y from -1 to 0,
        // x from -100 to 100 and z from -10 to 10.
        engine::Object* g = box(name, {0, top - 0.5f, 0}, {200, 1, 20});
        g->setTag("Floor");
        return g;
    }

    // Must stay declared before physics, whose construction already uses engine.world().
    engine::Engine engine;
    std::unique_ptr<engine::PhysicsWorld> physics;
};

inline engine::RigidBody* bodyOf(engine::Object* o) {
    return o->getComponent<engine::RigidBody>();
}

}  // namespace physics_test
