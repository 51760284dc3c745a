#pragma once
// Rotations. Euler angles in degrees apply z, then x, then y (R = Ry * Rx * Rz), left-handed, y up.
#include "engine/math/Vec.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {}; }
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(const Vec3& deg) { return euler(deg.x, deg.y, deg.z); }
    static Quat angleAxis(float deg, const Vec3& axis);
    // The rotation that turns +z to `forward` with +y as close to `up` as possible.
    static Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3::up());
    static Quat fromToRotation(const Vec3& from, const Vec3& to);

    // Euler angles of this rotation, each in 0..360.
    Vec3 eulerAngles() const;

    Quat operator*(const Quat& o) const;
    Vec3 operator*(const Vec3& v) const { return rotate(v); }
    Vec3 rotate(const Vec3& v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    bool operator==(const Quat&) const = default;

    static float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations, 0..180.
    static float angle(const Quat& a, const Quat& b);
    static Quat slerp(const Quat& a, const Quat& b, float t);
    static Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
    static Quat lerp(const Quat& a, const Quat& b, float t);  // normalised linear interpolation
    static Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
};

}  // namespace engine
