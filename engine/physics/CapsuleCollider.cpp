/*
 * Turns a capsule's radius, height and axis into a Bullet shape and a volume. Both go through
 * scaledSize(), so they agree on the scaled dimensions, and each setter calls shapeChanged() to
 * have the shape rebuilt.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BulletMath.h"

namespace engine {

VELK_ENUM(CapsuleDirection, "X", "Y", "Z")

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(CapsuleDirection d) {
    direction_ = d;
    shapeChanged();
}

void CapsuleCollider::scaledSize(const Vec3& scale, float& radius, float& cylinder) const {
    // The enumerator's value doubles as an index into the scale, so X, Y, Z must stay 0, 1, 2.
    int axis = static_cast<int>(direction_);
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, std::fabs(scale[i]));
    // With scale (2, 3, 1) along Y, radius 0.5 and height 2, the wider cross scale gives radius 1;
    // length 6 then leaves a cylinder of 4.
    radius = std::max(std::fabs(radius_) * across, 1e-3f);
    float length = std::fabs(height_ * scale[axis]);
    // A height shorter than both caps leaves a sphere.
    cylinder = std::max(length - 2 * radius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(const Vec3& scale) const {
    float r, h;
    scaledSize(scale, r, h);
    switch (direction_) {
        case CapsuleDirection::X:
            return std::make_unique<btCapsuleShapeX>(r, h);
        case CapsuleDirection::Z:
            return std::make_unique<btCapsuleShapeZ>(r, h);
        case CapsuleDirection::Y:
            break;
    }
    // Bullet's plain capsule lies along y and takes the cylinder length without the caps.
    return std::make_unique<btCapsuleShape>(r, h);
}

float CapsuleCollider::volume(const Vec3& scale) const {
    float r, h;
    scaledSize(scale, r, h);
    // The two caps together make one full sphere.
    return mathf::PI * r * r * h + 4.0f / 3.0f * mathf::PI * r * r * r;
}

VELK_REFLECT(CapsuleCollider, engine::Collider) {
    t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

}  // namespace engine
