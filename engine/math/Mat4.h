#pragma once
// 4x4 matrices for the renderer: column-major (the layout OpenGL takes), column vectors, M * v.
// Left-handed, y up, +z forward; projections map view depth [near, far] to clip z [-w, w].
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(const Vec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec3 xyz() const { return {x, y, z}; }
    constexpr bool operator==(const Vec4&) const = default;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Vec4 column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    Vec4 row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    const float* data() const { return m; }

    static constexpr Mat4 identity() { return {}; }
    static Mat4 translation(const Vec3& t);
    static Mat4 scale(const Vec3& s);
    static Mat4 rotation(const Quat& q);
    // Scale first, then rotate, then translate: the model matrix of a transform.
    static Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s);
    // World to view for a camera at `position` turned by `rotation` (it looks along its local +z).
    static Mat4 view(const Vec3& position, const Quat& rotation);
    // A view matrix looking from `eye` at `target`.
    static Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up = Vec3::up());
    static Mat4 perspective(float fovYDeg, float aspect, float nearClip, float farClip);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearClip, float farClip);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(const Vec4& v) const;
    Vec3 transformPoint(const Vec3& p) const;   // with the projective divide
    Vec3 transformVector(const Vec3& v) const;  // ignores translation
    Vec3 translationPart() const { return {m[12], m[13], m[14]}; }
    // Length of the longest of the three axis columns: how much a unit sphere grows.
    float maxScale() const;
    Mat4 transposed() const;
    // General inverse; a singular matrix gives the identity.
    Mat4 inverse() const;
    // Inverse transpose of the upper 3x3, stored in a Mat4, for transforming normals.
    Mat4 normalMatrix() const;
};

}  // namespace engine
