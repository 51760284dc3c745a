// Grounds made from a profile: rays find the surface everywhere along pieces of any length, and a chassis
// on wheels rolls over the seam between two pieces as smoothly as along one.
#include <cmath>
#include <vector>

#include "engine/math/Scalar.h"
#include "engine/physics/ProfileCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/CustomMesh.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

constexpr float kMass = 100, kRadius = 0.3f, kTravel = 0.3f, kTop = 0.1f;
// 0.3 + 0.15 + 0.1 = 0.55: the wheel's radius, half the suspension travel and the drop from the
// chassis origin to the wheel's mount.
constexpr float kRestHeight = kRadius + 0.5f * kTravel + kTop;

// Rolling hills: a profile whose height changes at every vertex, so seams between triangles are everywhere.
float hills(float x) {
    // The height stays within 1.1 of zero and the slope within 0.8 * 0.37 + 0.3 * 1.3 = 0.686,
    // which the ray test relies on for its start height and its normal check.
    return 0.8f * std::sin(x * 0.37f) + 0.3f * std::sin(x * 1.3f);
}

std::vector<Vec2> profile(float length, int segments, float (*height)(float)) {
    std::vector<Vec2> p;
    for (int i = 0; i <= segments; ++i) {
        float x = length * static_cast<float>(i) / static_cast<float>(segments);
        p.push_back({x, height(x)});
    }
    return p;
}

// The profile's height at x, between its vertices.
float heightAt(const std::vector<Vec2>& p, float x) {
    // Needs points in ascending x. It takes the first segment that ends at or after x, so a vertex
    // counts as the end of the segment before it.
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (x <= p[i + 1].x) {
            // For points (0, 0), (2, 1), (4, 0.5) and x = 3, the second segment gives t = 0.5 and
            // a height of 0.75.
            float t = (x - p[i].x) / (p[i + 1].x - p[i].x);
            return p[i].y + (p[i + 1].y - p[i].y) * t;
        }
    // Reached when x lies beyond the last point, for instance by rounding.
    return p.back().y;
}

class ProfileGround : public physics_test::PhysicsFixture {
  protected:
    Object* piece(const std::string& name, const Vec3& at, std::vector<Vec2> points,
                  const Vec3& scale = {1, 1, 1}) {
        Object* o = world().createObject(name);
        o->transform().setPosition(at);
        o->transform().setLocalScale(scale);
        auto* c = o->addComponent<ProfileCollider>();
        c->setPoints(std::move(points));
        // The ray test samples from 2.9 on one side of the centre line to 1.7 on the other, which
        // has to stay inside this width.
        c->setWidth(6);
        return o;
    }

    // These four point at the chassis built last. They are null until buildChassis runs, and
    // destroying the chassis leaves them dangling until it runs again.
    Object* chassis = nullptr;
    RigidBody* body = nullptr;
    WheelCollider* front = nullptr;
    WheelCollider* rear = nullptr;

    void buildChassis(const Vec3& at) {
        chassis = world().createObject("Chassis");
        chassis->transform().setPosition(at);
        // Turns the chassis's z axis along world x, so wheels at local z of 0.7 and -0.7 stand one
        // behind the other along the profile.
        chassis->transform().setRotation(Quat::euler(0, 90, 0));
        body = chassis->addComponent<RigidBody>();
        body->setMass(kMass);
        // Two wheels in line cannot keep the chassis upright or on course, so sideways movement
        // and two of the rotations are locked; travel, height and rotation about X stay free.
        body->setConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationY |
                             RigidbodyConstraints::FreezeRotationZ);
        world().createObject("Frame", chassis)->addComponent<BoxCollider>()->setSize({0.4f, 0.2f, 1.2f});
        front = wheel("Front", 0.7f);
        rear = wheel("Rear", -0.7f);
    }
    WheelCollider* wheel(const char* name, float z) {
        // Parented to the chassis, which must therefore exist before a wheel is made.
        Object* o = world().createObject(name, chassis);
        o->transform().setLocalPosition({0, -kTop, z});
        auto* w = o->addComponent<WheelCollider>();
        w->radius = kRadius;
        w->suspensionDistance = kTravel;
        w->suspensionSpring = {20000, 2000, 0.5f};
        w->mass = 10;
        w->wheelDampingRate = 0;
        return w;
    }
};

}  // namespace

TEST_F(ProfileGround, RaysFindTheSurfaceAtEveryPointOfPiecesFromOneToAThousandUnitsLong) {
    struct Case {
        float length;
        int segments;
        Vec3 scale;
    };
    const Case cases[] = {{1, 1, {1, 1, 1}},     {1, 7, {1, 1, 1}},     {10, 40, {1, 1, 1}},
                          {100, 333, {1, 1, 1}}, {250, 500, {2, 1, 1}}, {1000, 2000, {1, 1, 1}}};
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << ", " << c.segments << " segments");
        // Removes the previous case's piece, so a hit can only come from the one under test.
        world().clearScene();
        const std::vector<Vec2> points = profile(c.length, c.segments, hills);
        const Vec3 at{-7.5f, 2, z};
        piece("Piece", at, points, c.scale);
        // Samples on every vertex (each a seam between triangles), between them and at both ends.
        int missed = 0, wrong = 0, rays = 0;
        // Four samples per segment, both ends included: i = 0, 4, 8 and so on fall on vertices.
        // The longest case takes 8001 samples, or 24003 rays.
        for (int i = 0; i <= c.segments * 4; ++i) {
            const float lx = c.length * static_cast<float>(i) / static_cast<float>(c.segments * 4);
            for (float across : {-2.9f, 0.0f, 1.7f}) {
                // The sample x is in the profile's own units, so it is scaled to reach the world;
                // with a scale of 2, the 250 long piece spans 500.
                const Vec3 from{at.x + lx * c.scale.x, 10, at.z + across};
                RaycastHit hit;
                ++rays;
                if (!physics->raycast(from, {0, -1, 0}, 30, hit)) {
                    ++missed;
                    ADD_FAILURE() << "missed at x " << lx << " across " << across;
                    // A miss leaves no hit to compare, so the checks below are skipped.
                    continue;
                }
                const float want = at.y + heightAt(points, lx) * c.scale.y;
                if (std::fabs(hit.point.y - want) > 2e-3f) ++wrong;
                // The steepest slope of 0.686 still gives a normal with y of about 0.82.
                EXPECT_GT(hit.normal.y, 0.5f);
                EXPECT_TRUE(hit.collider && hit.collider->object()->name() == "Piece");
            }
        }
        EXPECT_EQ(missed, 0) << "of " << rays << " rays";
        EXPECT_EQ(wrong, 0) << "of " << rays << " rays";
        z += 20;
    }
}

TEST_F(ProfileGround, WheelsStandOnTheFarEndOfALongPieceAsOnItsStart) {
    // A single segment 1000 long, so the wheels stand on very large triangles.
    const std::vector<Vec2> flat = {{0, 0}, {1000, 0}};
    piece("Runway", {0, 0, 0}, flat);
    // The wheels are 0.7 either side of x, so at 0.8 the rear one stands at 0.1 and at 999.2 the
    // front one at 999.9, both just inside the piece.
    for (float x : {0.8f, 500.0f, 999.2f}) {
        SCOPED_TRACE(testing::Message() << "at x " << x);
        if (chassis) world().destroyImmediate(chassis);
        buildChassis({x, kRestHeight, 0});
        steps(60);
        EXPECT_TRUE(front->isGrounded());
        EXPECT_TRUE(rear->isGrounded());
        EXPECT_NEAR(chassis->transform().position().y, kRestHeight, 0.02f);
    }
}

TEST_F(ProfileGround, ChassisRollsAcrossTheSeamsBetweenPiecesWithoutABump) {
    // Three flat pieces of different lengths, end to end; each has its own origin.
    piece("A", {-10, 0, 0}, profile(13.3f, 9, [](float) { return 0.0f; }));
    // Each piece starts where the last one ends: -10 + 13.3 = 3.3, then 3.3 + 4.1 = 7.4.
    piece("B", {3.3f, 0, 0}, profile(4.1f, 1, [](float) { return 0.0f; }));
    piece("C", {7.4f, 0, 0}, profile(40, 17, [](float) { return 0.0f; }));
    buildChassis({0, kRestHeight, 0});
    steps(50);
    // Torque comes after 50 steps of settling, so the drop onto the springs is not counted as a
    // bump.
    front->motorTorque = rear->motorTorque = 30;
    float bump = 0;
    for (int i = 0; i < 200; ++i) {
        steps(1);
        bump = std::max(bump, std::fabs(body->velocity().y));
        EXPECT_TRUE(front->isGrounded() && rear->isGrounded()) << "a wheel lost the ground at step " << i;
    }
    // The rear wheel trails the centre by 0.7, so at 8.5 it is at 7.8, past the last seam at 7.4.
    EXPECT_GT(chassis->transform().position().x, 8.5f) << "both seams crossed by both wheels";
    EXPECT_LT(bump, 0.01f);
}

TEST(ProfileMeshBuild, TheDrawnSurfaceIsTheProfileWithWallsDownToTheDepth) {
    const std::vector<Vec2> p = {{0, 0}, {2, 1}, {4, 0.5f}};
    auto mesh = render::buildProfileMesh(p, 6, 2, 4);
    ASSERT_TRUE(mesh);
    // Surface: 2 per point; two walls: 2 per point; two caps: 4 each.
    EXPECT_EQ(mesh->vertices.size(), 2 * 3 + 2 * 2 * 3 + 8u);
    // Surface 2 per segment, walls 2 per segment each, caps 2 each.
    EXPECT_EQ(mesh->indices.size(), 3u * (4 + 8 + 4));
    float lowest = 1e9f;
    for (auto& v : mesh->vertices) {
        lowest = std::min(lowest, v.position.y);
        EXPECT_NEAR(std::fabs(v.position.z), 3, 1e-6f);
    }
    // The profile's lowest point is at 0, so walls with a depth of 2 end at -2.
    EXPECT_FLOAT_EQ(lowest, -2);
    // Every triangle faces out: the surface up, the wall nearest the camera (-z) towards it.
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        Vec3 a = mesh->vertices[mesh->indices[i]].position, b = mesh->vertices[mesh->indices[i + 1]].position,
             c = mesh->vertices[mesh->indices[i + 2]].position;
        Vec3 n = Vec3::cross(b - a, c - a);
        Vec3 centre = (a + b + c) / 3;
        // This point lies inside the solid, below the surface height of 1 at x = 2 and between the
        // walls, so an outward normal points away from it. A triangle with no area would give 0
        // and fail too.
        Vec3 mid{2, 0, 0};
        EXPECT_GT(Vec3::dot(n, centre - mid), 0) << "triangle " << i / 3 << " faces inwards";
    }
    // The mesh pointer is still valid for a single point; it just has no triangles.
    EXPECT_TRUE(render::buildProfileMesh({{0, 0}}, 6, 2, 4)->indices.empty()) << "one point makes no surface";
}
