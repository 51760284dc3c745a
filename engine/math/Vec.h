/*
 * Small value types that carry positions, directions and sizes through the maths and physics code.
 * Arithmetic returns new vectors, while the compound assignments change the vector in place and
 * return it for chaining. Normalising a vector too short to have a direction yields zero instead
 * of dividing, and the quaternion code tests for that zero to pick a fallback. Vec3::angle and
 * Vec3::moveTowards are only declared here, with their bodies in Math.cpp.
 */
#pragma once
// 2D and 3D vectors in single precision, world units.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not tested, so callers rule out zero first, as normalized() does.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares components exactly, with no tolerance, so computed values that differ by rounding
    // are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing; the limit must be squared too, so a distance of 5
    // is tested against 25.
    constexpr float sqrLength() const { return x * x + y * y; }
    // (3, 4) has length 5 and becomes (0.6, 0.8). At a length of 1e-5 or less the result is zero,
    // so it is not always a unit vector.
    Vec2 normalized() const {
        float l = length();
        return l > 1e-5f ? *this / l : Vec2{};
    }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    // Index 0 is x and 1 is y; any other index reads z, with no range check. CapsuleCollider uses
    // this to pick the scale along its axis.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    // Returns a reference into the vector, so it must not outlive it.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // Has the same cutoff as Vec2. Quat::lookRotation relies on the exact zero to detect a missing
    // or parallel direction.
    Vec3 normalized() const {
        float l = length();
        return l > 1e-5f ? *this / l : Vec3{};
    }
    static constexpr float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Operand order sets the sign: right x up gives forward, up x right gives back. Parallel
    // vectors give zero.
    static constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component, unlike dot() and cross().
    static constexpr Vec3 scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }
    // A t outside 0..1 carries on along the line: t = 2 ends as far beyond b as b is from a.
    static constexpr Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
        return lerpUnclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
    }
    // Angle in degrees between two directions, 0..180.
    static float angle(const Vec3& a, const Vec3& b);
    // Moves at most maxStep along the straight line and lands exactly on `to` once it is in reach.
    static Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep);

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    // These directions fix the axes that Quat::euler turns about: x about right, y about up, z
    // about forward.
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
};
constexpr Vec3 operator*(float s, const Vec3& v) {
    return v * s;
}

}  // namespace engine
