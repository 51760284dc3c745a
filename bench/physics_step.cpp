// One physics step of a level-sized world: 200 static boxes (roads and props beside them), a chassis on
// two wheels driven along the road, and a 12-bone ragdoll with 11 cone-twist joints collapsing on it.
// Through the engine (objects, components, the physics world's step with its wheel solver and contact
// callbacks) against a plain Bullet program stepping the same shapes and joints, with a ray and a
// spring per wheel, once with Bullet's defaults and once with the engine's policy for static bounds.
// Each iteration builds the world afresh and times kSteps steps from the same start; the "step" counter
// is the time of one step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/time/Time.h"

namespace {

using engine::Quat;
using engine::Vec3;

constexpr int kSteps = 250;  // five seconds of riding
constexpr float kDt = engine::Time::kFixedStep;

// ---- the level, shared by both worlds ----

struct StaticBox {
    Vec3 centre, size;
};

std::vector<StaticBox> levelBoxes() {
    std::vector<StaticBox> out;
    // The road the riders are on, one long slab with its top at 0 (seams would make the plain program's
    // wheels bump, and the two worlds would no longer do the same work), and a parallel one in slabs.
    out.push_back({{90, -0.5f, 0}, {200, 1, 4}});
    for (int i = 0; i < 99; ++i) out.push_back({{-10.0f + 2.0f * i, -0.5f, 10}, {2, 1, 4}});
    // Props beside it, out of reach of the riders but in the broadphase.
    for (int i = 0; i < 100; ++i) {
        float side = i % 2 ? 5.0f : -5.0f;
        out.push_back({{-8.0f + 2.0f * (i / 2) * 2, 1.0f + 0.5f * (i % 3), side}, {1, 2.0f + (i % 3), 1}});
    }
    return out;
}

constexpr float kChassisMass = 100, kWheelRadius = 0.3f, kTravel = 0.3f, kSpring = 20000, kDamper = 2000;
constexpr float kWheelZ = 0.7f, kWheelTop = 0.1f, kMotorTorque = 30, kWheelMass = 10;
const Vec3 kChassisStart{0, kWheelRadius + 0.5f * kTravel + kWheelTop, 0};
const Vec3 kFrameSize{0.4f, 0.2f, 1.2f};

Quat facingX() {
    return Quat::euler(0, 90, 0);
}

// The ragdoll standing on the road behind the chassis: capsules along y (legs, trunk, head) or x (arms),
// each jointed at one end to its parent.
struct Bone {
    const char* name;
    int parent;
    Vec3 centre;
    float radius, height, mass;
    bool alongX;
    Vec3 joint;  // world point of the joint with the parent
};

const Bone kBones[] = {
    {"Hips", -1, {0, 1.0f, 0}, 0.12f, 0.30f, 10, false, {}},
    {"Spine", 0, {0, 1.30f, 0}, 0.12f, 0.30f, 10, false, {0, 1.15f, 0}},
    {"Chest", 1, {0, 1.60f, 0}, 0.14f, 0.30f, 12, false, {0, 1.45f, 0}},
    {"Head", 2, {0, 1.90f, 0}, 0.10f, 0.30f, 5, false, {0, 1.75f, 0}},
    {"UpperArmL", 2, {-0.33f, 1.70f, 0}, 0.05f, 0.30f, 2.5f, true, {-0.18f, 1.70f, 0}},
    {"LowerArmL", 4, {-0.63f, 1.70f, 0}, 0.045f, 0.30f, 1.5f, true, {-0.48f, 1.70f, 0}},
    {"UpperArmR", 2, {0.33f, 1.70f, 0}, 0.05f, 0.30f, 2.5f, true, {0.18f, 1.70f, 0}},
    {"LowerArmR", 6, {0.63f, 1.70f, 0}, 0.045f, 0.30f, 1.5f, true, {0.48f, 1.70f, 0}},
    {"UpperLegL", 0, {-0.1f, 0.65f, 0}, 0.07f, 0.40f, 7, false, {-0.1f, 0.85f, 0}},
    {"LowerLegL", 8, {-0.1f, 0.25f, 0}, 0.06f, 0.40f, 4, false, {-0.1f, 0.45f, 0}},
    {"UpperLegR", 0, {0.1f, 0.65f, 0}, 0.07f, 0.40f, 7, false, {0.1f, 0.85f, 0}},
    {"LowerLegR", 10, {0.1f, 0.25f, 0}, 0.06f, 0.40f, 4, false, {0.1f, 0.45f, 0}},
};
constexpr int kBoneCount = sizeof(kBones) / sizeof(kBones[0]);
const Vec3 kRagdollAt{-6, 0.02f, 0};
constexpr float kTwist = 45, kSwing1 = 40, kSwing2 = 30;
constexpr float kBoneDrag = 0.05f, kBoneAngularDrag = 0.3f;

// ---- through the engine ----

// Hears the chassis's and the hips' contacts, as the game's bike and rider do.
class ContactCounter : public engine::Behaviour {
  public:
    long heard = 0;
    void onCollisionEnter(const engine::Collision&) override { ++heard; }
    void onCollisionStay(const engine::Collision&) override { ++heard; }
    void onCollisionExit(const engine::Collision&) override { ++heard; }
};

struct EngineLevel {
    engine::Engine engine;
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::Object* chassis = nullptr;
    engine::Object* hips = nullptr;
    ContactCounter* counter = nullptr;

    EngineLevel() : physics(std::make_unique<engine::PhysicsWorld>(engine.world())) {
        engine.addSystem(physics.get());
        engine::World& w = engine.world();
        engine::Object* level = w.createObject("Level");
        for (const StaticBox& b : levelBoxes()) {
            engine::Object* o = w.createObject("Box", level);
            o->transform().setPosition(b.centre);
            o->addComponent<engine::BoxCollider>()->setSize(b.size);
        }

        chassis = w.createObject("Chassis");
        chassis->transform().setPosition(kChassisStart);
        chassis->transform().setRotation(facingX());
        auto* body = chassis->addComponent<engine::RigidBody>();
        body->setMass(kChassisMass);
        body->setConstraints(engine::RigidbodyConstraints::FreezePositionZ |
                             engine::RigidbodyConstraints::FreezeRotationY |
                             engine::RigidbodyConstraints::FreezeRotationZ);
        counter = chassis->addComponent<ContactCounter>();
        w.createObject("Frame", chassis)->addComponent<engine::BoxCollider>()->setSize(kFrameSize);
        for (float z : {kWheelZ, -kWheelZ}) {
            engine::Object* o = w.createObject("Wheel", chassis);
            o->transform().setLocalPosition({0, -kWheelTop, z});
            auto* wheel = o->addComponent<engine::WheelCollider>();
            wheel->radius = kWheelRadius;
            wheel->suspensionDistance = kTravel;
            wheel->suspensionSpring = {kSpring, kDamper, 0.5f};
            wheel->mass = kWheelMass;
            wheel->motorTorque = kMotorTorque;
        }

        engine::Object* ragdoll = w.createObject("Ragdoll");
        std::vector<engine::Object*> bones;
        for (const Bone& b : kBones) {
            engine::Object* o = w.createObject(b.name, ragdoll);
            o->transform().setPosition(kRagdollAt + b.centre);
            auto* rb = o->addComponent<engine::RigidBody>();
            rb->setMass(b.mass);
            rb->setDrag(kBoneDrag);
            rb->setAngularDrag(kBoneAngularDrag);
            auto* capsule = o->addComponent<engine::CapsuleCollider>();
            capsule->setRadius(b.radius);
            capsule->setHeight(b.height);
            capsule->setDirection(b.alongX ? engine::CapsuleDirection::X : engine::CapsuleDirection::Y);
            if (b.parent >= 0) {
                auto* j = o->addComponent<engine::CharacterJoint>();
                j->connectedBody = bones[b.parent]->getComponent<engine::RigidBody>();
                j->anchor = b.joint - b.centre;
                j->axis = b.alongX ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
                j->swingAxis = b.alongX ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
                j->lowTwistLimit = -kTwist;
                j->highTwistLimit = kTwist;
                j->swing1Limit = kSwing1;
                j->swing2Limit = kSwing2;
            }
            bones.push_back(o);
        }
        hips = bones[0];
        hips->addComponent<ContactCounter>();
        physics->flush();
    }
    ~EngineLevel() {
        engine.removeSystem(physics.get());
        physics.reset();
    }
    // Out of line, so a profiler can collect the steps alone (callgrind --toggle-collect='*Level::step*').
    [[gnu::noinline]] void step() { physics->step(kDt); }
    float chassisX() const { return chassis->transform().position().x; }
    float hipsY() const { return hips->transform().position().y; }
};

// ---- plain Bullet ----

// The nearest hit below a wheel, passing through its own chassis.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), skip(skip) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != skip && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* skip;
};

struct RawLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    btRigidBody* chassis = nullptr;
    btRigidBody* hips = nullptr;
    float preload = 0;

    btRigidBody* addBody(btCollisionShape* shape, float mass, const btTransform& at) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = at;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        b->setActivationState(DISABLE_DEACTIVATION);  // as the engine's bodies
        b->setFriction(0.6f);
        world.addRigidBody(b);
        return b;
    }

    RawLevel() {
        world.setGravity({0, -9.81f, 0});
        for (const StaticBox& b : levelBoxes()) {
            shapes.push_back(std::make_unique<btBoxShape>(engine::toBt(b.size * 0.5f)));
            statics.push_back(std::make_unique<btCollisionObject>());
            btCollisionObject* o = statics.back().get();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), engine::toBt(b.centre)));
            o->setFriction(0.6f);
            world.addCollisionObject(o, btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }

        shapes.push_back(std::make_unique<btBoxShape>(engine::toBt(kFrameSize * 0.5f)));
        chassis = addBody(shapes.back().get(), kChassisMass, engine::toBt(kChassisStart, facingX()));
        chassis->setLinearFactor({1, 1, 0});
        chassis->setAngularFactor({0, 0, 1});
        chassis->setDamping(0, 0.05f);
        preload = kChassisMass * 9.81f / 2;

        std::vector<btRigidBody*> bones;
        for (const Bone& b : kBones) {
            float cylinder = b.height - 2 * b.radius;
            if (b.alongX)
                shapes.push_back(std::make_unique<btCapsuleShapeX>(b.radius, cylinder));
            else
                shapes.push_back(std::make_unique<btCapsuleShape>(b.radius, cylinder));
            btTransform at(btQuaternion::getIdentity(), engine::toBt(kRagdollAt + b.centre));
            btRigidBody* body = addBody(shapes.back().get(), b.mass, at);
            body->setDamping(kBoneDrag, kBoneAngularDrag);
            if (b.parent >= 0) {
                btRigidBody* parent = bones[b.parent];
                // Frame x along the bone; the twist is symmetric, so the frames need no turning.
                btMatrix3x3 basis = b.alongX ? btMatrix3x3::getIdentity()
                                             : btMatrix3x3(0, -1, 0, 1, 0, 0, 0, 0, 1);  // x onto y
                btTransform fa(basis, engine::toBt(b.joint - b.centre));
                btTransform fb(basis, engine::toBt(b.joint - kBones[b.parent].centre));
                auto joint = std::make_unique<btConeTwistConstraint>(*body, *parent, fa, fb);
                joint->setLimit(kSwing2 * SIMD_RADS_PER_DEG, kSwing1 * SIMD_RADS_PER_DEG,
                                kTwist * SIMD_RADS_PER_DEG);
                world.addConstraint(joint.get(), true);
                joints.push_back(std::move(joint));
            }
            bones.push_back(body);
        }
        hips = bones[0];
    }
    ~RawLevel() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    // The motor also spins up the wheels, solid discs as the engine's: of the torque, the share that
    // pushes the chassis is M / (M + 2 I / r^2), I = m r^2 / 2.
    static constexpr float kDriveShare = kChassisMass / (kChassisMass + 2 * 0.5f * kWheelMass);

    // A ray per wheel from the top of its travel; a spring and damper push the chassis up, the motor
    // pushes it along, limited by the grip.
    void driveWheels() {
        const btTransform& t = chassis->getWorldTransform();
        const btVector3 up = t.getBasis().getColumn(1), forward = t.getBasis().getColumn(2);
        for (float z : {kWheelZ, -kWheelZ}) {
            btVector3 top = t * btVector3(0, -kWheelTop, z);
            btVector3 bottom = top - up * (kTravel + kWheelRadius);
            WheelRay ray(top, bottom, chassis);
            world.rayTest(top, bottom, ray);
            if (!ray.hasHit()) continue;
            float extension =
                std::clamp(ray.m_closestHitFraction * (kTravel + kWheelRadius) - kWheelRadius, 0.0f, kTravel);
            const btVector3 n = ray.m_hitNormalWorld;
            btVector3 rel = ray.m_hitPointWorld - chassis->getCenterOfMassPosition();
            float closing = -chassis->getVelocityInLocalPoint(rel).dot(n);
            // Spring and damper taken implicitly over the step (on half the chassis), so they cannot ring.
            const float soften = 1 + (kDamper * kDt + kSpring * kDt * kDt) / (0.5f * kChassisMass);
            float push = (kSpring * (0.5f * kTravel - extension) + kDamper * closing) / soften;
            float load = std::max(0.0f, preload + push);
            float drive = std::min(kMotorTorque / kWheelRadius * kDriveShare, load);
            btVector3 along = (forward - n * n.dot(forward)).normalized();
            chassis->applyForce(n * load + along * drive, rel);
        }
    }
    [[gnu::noinline]] void step() {
        driveWheels();
        world.stepSimulation(kDt, 0, kDt);
    }
    float chassisX() const { return chassis->getWorldTransform().getOrigin().x(); }
    float hipsY() const { return hips->getWorldTransform().getOrigin().y(); }
};

// The plain program with the engine's bounds policy: static boxes' bounds are not recomputed every step.
struct RawLevelStaticBoundsOnce : RawLevel {
    RawLevelStaticBoundsOnce() {
        world.setForceUpdateAllAabbs(false);
        for (auto& o : statics) o->setActivationState(ISLAND_SLEEPING);
    }
};

// Where the two riders ended, so a reader can see both worlds did the same work.
template <class Level>
void runLevel(benchmark::State& state) {
    float chassisX = 0, hipsY = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) level->step();
        state.PauseTiming();
        chassisX = level->chassisX();
        hipsY = level->hipsY();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["chassis_x"] = chassisX;
    state.counters["hips_y"] = hipsY;
}

void BM_PhysicsStepEngine(benchmark::State& state) {
    runLevel<EngineLevel>(state);
}
BENCHMARK(BM_PhysicsStepEngine)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepRawBullet(benchmark::State& state) {
    runLevel<RawLevel>(state);
}
BENCHMARK(BM_PhysicsStepRawBullet)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepRawBulletStaticBoundsOnce(benchmark::State& state) {
    runLevel<RawLevelStaticBoundsOnce>(state);
}
BENCHMARK(BM_PhysicsStepRawBulletStaticBoundsOnce)->Unit(benchmark::kMillisecond);

}  // namespace
