/*
 * Sizes a Bullet sphere and its volume from the radius and the object's largest absolute scale
 * factor, so a stretched object still gets a round collider.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BulletMath.h"

namespace engine {

namespace {
float largest(const Vec3& s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
}  // namespace

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const Vec3& scale) const {
    // The floor keeps the sphere at least 0.001 in radius when radius or scale is zero. Radius 0.5
    // at scale (1, -3, 2) gives 1.5.
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * largest(scale), 1e-3f));
}

float SphereCollider::volume(const Vec3& scale) const {
    float r = std::fabs(radius_) * largest(scale);
    return 4.0f / 3.0f * mathf::PI * r * r * r;
}

VELK_REFLECT(SphereCollider, engine::Collider) {
    t.property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

}  // namespace engine
