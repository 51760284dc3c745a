#include "engine/physics/ProfileCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/BulletMath.h"

namespace engine {

namespace {

constexpr float kEndOverlap = 0.005f;

// The triangle mesh must outlive the shape that points into it: the shape owns it.
struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};

struct OwnedTriangleMeshShape : MeshHolder, btBvhTriangleMeshShape {
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(MeshHolder::mesh.get(), true) {}
};

}  // namespace

void ProfileCollider::setPoints(std::vector<Vec2> p) {
    points_ = std::move(p);
    shapeChanged();
}

void ProfileCollider::setWidth(float w) {
    width_ = w;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> ProfileCollider::createShape(const Vec3& scale) const {
    const float h = std::max(std::fabs(width_ * scale.z) * 0.5f, 1e-3f);
    auto mesh = std::make_unique<btTriangleMesh>();
    std::vector<btVector3> p;
    for (Vec2 v : points_) p.emplace_back(v.x * scale.x, v.y * scale.y, 0);
    // A ray exactly on a piece's last edge misses it, and one on the seam between two pieces could miss
    // both: each end reaches a few millimetres on along its own segment, so that pieces overlap.
    if (p.size() >= 2) {
        const size_t n = p.size();
        btVector3 first = p[0] - p[1], last = p[n - 1] - p[n - 2];
        if (first.length2() > 0) p[0] += first.normalized() * kEndOverlap;
        if (last.length2() > 0) p[n - 1] += last.normalized() * kEndOverlap;
    }
    auto at = [&](size_t i, float z) { return btVector3(p[i].x(), p[i].y(), z); };
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        mesh->addTriangle(at(i, -h), at(i, h), at(i + 1, -h), true);
        mesh->addTriangle(at(i + 1, -h), at(i, h), at(i + 1, h), true);
    }
    if (mesh->getNumTriangles() == 0) {
        // Too few points for a surface: a speck nothing will ride, so the collider still has a shape.
        return std::make_unique<btSphereShape>(1e-3f);
    }
    auto shape = std::make_unique<OwnedTriangleMeshShape>(std::move(mesh));
    shape->setMargin(0);
    return shape;
}

float ProfileCollider::volume(const Vec3&) const {
    return 0;
}

VELK_REFLECT(ProfileCollider, engine::Collider) {
    t.property("points", &ProfileCollider::points, &ProfileCollider::setPoints)
        .property("width", &ProfileCollider::width, &ProfileCollider::setWidth);
}

}  // namespace engine
