#pragma once
// Conversions between the engine's vectors and Bullet's. Both use the same quaternion algebra, so the
// components copy across unchanged.
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics/BulletIncludes.h"

namespace engine {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(const Vec3& p, const Quat& q) {
    return btTransform(toBt(q), toBt(p));
}

}  // namespace engine
