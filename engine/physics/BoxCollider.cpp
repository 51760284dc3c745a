#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const Vec3& scale) const {
    btVector3 half(std::max(std::fabs(size_.x * scale.x) * 0.5f, 1e-3f),
                   std::max(std::fabs(size_.y * scale.y) * 0.5f, 1e-3f),
                   std::max(std::fabs(size_.z * scale.z) * 0.5f, 1e-3f));
    auto box = std::make_unique<btBoxShape>(half);
    // The margin sits inside the box; a thin box keeps it below a quarter of its thickness.
    box->setMargin(std::min(0.04f, 0.25f * half[half.minAxis()]));
    return box;
}

float BoxCollider::volume(const Vec3& scale) const {
    return std::fabs(size_.x * scale.x * size_.y * scale.y * size_.z * scale.z);
}

VELK_REFLECT(BoxCollider, engine::Collider) {
    t.property("size", &BoxCollider::size, &BoxCollider::setSize);
}

}  // namespace engine
