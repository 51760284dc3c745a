/*
 * Builds, combines and inverts 4x4 transforms. Storage is column by column, which puts the
 * translation in m[12..14], and vectors are columns, so in a * b the right-hand matrix acts first.
 * The builders write only the entries they change and rely on a default Mat4 being the identity.
 */
#include "engine/math/Mat4.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace engine {

Mat4 Mat4::translation(const Vec3& t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::scale(const Vec3& s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// The formula holds only for a unit quaternion, hence the normalizing. A quarter turn about z has
// z = w = 0.707, so (0, 0) becomes 0 and (1, 0) becomes 1: the x axis turns onto y.
Mat4 Mat4::rotation(const Quat& qIn) {
    Quat q = qIn.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

// Scaling the rotation's columns equals multiplying by a scale matrix on the right, so a point is
// scaled first, then rotated, then moved.
Mat4 Mat4::trs(const Vec3& t, const Quat& q, const Vec3& s) {
    Mat4 r = rotation(q);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::view(const Vec3& position, const Quat& rotation) {
    // The inverse of a rigid transform: transposed rotation, then the rotated negative position.
    Mat4 r = Mat4::rotation(rotation).transposed();
    // An unrotated camera at z = -10 gives t.z = 10, so the world origin lies 10 units in front of
    // it.
    Vec3 t = r.transformVector(-position);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    return view(eye, Quat::lookRotation(target - eye, up));
}

// Depth n lands on -1 and f on 1 after the divide by w. With n = 1 and f = 3 the depth row is 2z -
// 3: z = 1 gives -1 / 1 and z = 3 gives 3 / 3. n and f must differ, and aspect must not be 0.
Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovYDeg * mathf::Deg2Rad * 0.5f);
    Mat4 r;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = 1.0f;  // left-handed: clip w is the view depth
    r.at(3, 3) = 0.0f;
    return r;
}

// Maps each range to -1..1 and leaves w at 1. For l = 0 and rt = 800, x is scaled by 0.0025 and
// shifted by -1, so 800 lands on 1. The two ends of a range must differ.
Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2.0f / (rt - l);
    r.at(1, 1) = 2.0f / (t - b);
    r.at(2, 2) = 2.0f / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    Vec4 r = *this * Vec4(p, 1);
    // An affine matrix gives w = 1; a projection needs the divide. With w practically 0 the
    // undivided xyz is returned.
    return std::fabs(r.w) > 1e-20f ? Vec3{r.x / r.w, r.y / r.w, r.z / r.w} : r.xyz();
}

Vec3 Mat4::transformVector(const Vec3& v) const {
    // w = 0 keeps the translation out; the length still changes with the matrix's scale.
    return (*this * Vec4(v, 0)).xyz();
}

// Squared column lengths are compared so that one square root is enough. The sign of a scale is
// lost: (2, -3, 1) gives 3.
float Mat4::maxScale() const {
    float a = column(0).xyz().sqrLength(), b = column(1).xyz().sqrLength(), c = column(2).xyz().sqrLength();
    return std::sqrt(std::max({a, b, c}));
}

Mat4 Mat4::transposed() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = at(c, row);
    return r;
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion on 2x2 sub-determinants.
    const float* a = m;
    // s0..s5 are the 2x2 determinants of the first two columns, c0..c5 those of the last two; the
    // determinant and every entry of the inverse are built from them.
    float s0 = a[0] * a[5] - a[4] * a[1], s1 = a[0] * a[6] - a[4] * a[2], s2 = a[0] * a[7] - a[4] * a[3];
    float s3 = a[1] * a[6] - a[5] * a[2], s4 = a[1] * a[7] - a[5] * a[3], s5 = a[2] * a[7] - a[6] * a[3];
    float c5 = a[10] * a[15] - a[14] * a[11], c4 = a[9] * a[15] - a[13] * a[11],
          c3 = a[9] * a[14] - a[13] * a[10];
    float c2 = a[8] * a[15] - a[12] * a[11], c1 = a[8] * a[14] - a[12] * a[10],
          c0 = a[8] * a[13] - a[12] * a[9];
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // A singular matrix, such as one with a zero scale, yields the identity, so a caller gets no
    // sign of the failure.
    if (std::fabs(det) < 1e-30f) return identity();
    float id = 1.0f / det;
    Mat4 r;
    float* b = r.m;
    b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * id;
    b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * id;
    b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * id;
    b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * id;
    b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * id;
    b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * id;
    b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * id;
    b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * id;
    b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * id;
    b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * id;
    b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * id;
    b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * id;
    b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * id;
    b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * id;
    b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * id;
    b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * id;
    return r;
}

// The inverse transpose keeps normals perpendicular to a surface under uneven scale: a scale of
// (2, 1, 1) multiplies a normal's x by 0.5. Translation is cleared first, as the transpose would
// otherwise carry it into the bottom row. Normals come out unnormalized.
Mat4 Mat4::normalMatrix() const {
    Mat4 upper = *this;
    upper.m[12] = upper.m[13] = upper.m[14] = 0;
    upper.m[3] = upper.m[7] = upper.m[11] = 0;
    upper.m[15] = 1;
    return upper.inverse().transposed();
}

}  // namespace engine
