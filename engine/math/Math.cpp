/*
 * Implements the out-of-line vector, quaternion, colour and scalar maths behind the engine's math
 * headers. The functions keep no state, and angles cross their interfaces in degrees, turning into
 * radians only around the trigonometric calls. Quaternion work leans on unit length, so results
 * built by interpolation or from a matrix are normalised before they are returned. Slerp, lerp and
 * the angle test treat q and -q as one rotation, which keeps blends on the short way round.
 */
#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vec.h"

namespace engine {

using mathf::Deg2Rad;
using mathf::Rad2Deg;

// One square root serves both lengths. The clamp matters because rounding can lift the cosine of
// parallel vectors just past 1, where acos gives NaN.
float Vec3::angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(a.sqrLength() * b.sqrLength());
    if (denom < 1e-15f) return 0;
    float d = std::clamp(dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(d) * Rad2Deg;
}

Vec3 Vec3::moveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    Vec3 d = to - from;
    float l = d.length();
    // Returning `to` itself lets callers compare for arrival exactly. The zero test guards the
    // division below when maxStep is negative.
    if (l <= maxStep || l == 0) return to;
    return from + d / l * maxStep;
}

// Stores half the angle: 90 degrees about y gives y = sin 45 = 0.707 and w = 0.707. The axis may
// have any length above 1e-5.
Quat Quat::angleAxis(float deg, const Vec3& axis) {
    Vec3 n = axis.normalized();
    float h = deg * Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float xd, float yd, float zd) {
    return angleAxis(yd, Vec3::up()) * angleAxis(xd, Vec3::right()) * angleAxis(zd, Vec3::forward());
}

// Hamilton product: in a * b the rotation b acts first, so swapping the operands changes the
// result.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * q^-1 into two cross products, which holds only for a unit quaternion. Turning
// (0, 0, 1) by 90 degrees about y gives t = (1.414, 0, 0), and the sum is (1, 0, 0).
Vec3 Quat::rotate(const Vec3& v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

static float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which this turns into 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// Reads the angles from the elements of Ry * Rx * Rz, where m12 is -sin x. As asin yields only
// -90..90 for x, other inputs return as an equivalent triple: (100, 0, 0) comes back as about (80,
// 180, 180).
Vec3 Quat::eulerAngles() const {
    Quat q = normalized();
    float m02 = 2 * (q.x * q.z + q.w * q.y), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z), m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z), m20 = 2 * (q.x * q.z - q.w * q.y);
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {  // gimbal lock: fold z into y
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {wrap360(ex * Rad2Deg), wrap360(ey * Rad2Deg), wrap360(ez * Rad2Deg)};
}

float Quat::angle(const Quat& a, const Quat& b) {
    // The absolute value makes q and -q count as equal. Below about 0.16 degrees the result is a
    // plain 0, which rotateTowards takes as having arrived.
    float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

Quat Quat::slerpUnclamped(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float d = dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(th) tiny, so the weights below would divide by almost zero.
    if (d > 0.9995f) return lerp(a, b, t);
    // This is half the angle between the rotations: for 90 degrees apart th is 45, and t = 0.5
    // weights both ends by 0.541.
    float th = std::acos(std::min(d, 1.0f));
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quat Quat::slerp(const Quat& a, const Quat& b, float t) {
    return slerpUnclamped(a, b, mathf::clamp01(t));
}

Quat Quat::lerp(const Quat& a, const Quat& bIn, float t) {
    t = mathf::clamp01(t);
    Quat b = dot(a, bIn) < 0 ? Quat{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quat Quat::rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float ang = angle(from, to);
    if (ang == 0) return to;
    // A limit of 30 degrees on a gap of 90 gives t = 1/3, and the cap at 1 stops the turn at `to`.
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / ang));
}

Quat Quat::lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    Vec3 f = forwardIn.normalized();
    if (f.sqrLength() == 0) return identity();
    Vec3 r = Vec3::cross(upIn, f).normalized();
    if (r.sqrLength() == 0) r = Vec3::cross(Vec3::forward(), f).normalized();  // forward parallel to up
    if (r.sqrLength() == 0) r = Vec3::right();
    // Both factors are unit length and perpendicular, so u needs no normalising; it is the part of
    // up at right angles to f.
    Vec3 u = Vec3::cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    // Each branch divides by four times a component that is known to be large, choosing by the
    // trace or the biggest diagonal element, so s stays well away from zero. Looking along +x
    // gives trace 1, s = 2.83 and y = w = 0.707.
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// The cross product has length sin and 1 + d pairs with it, so normalising yields the half angle
// without any trigonometry.
Quat Quat::fromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = Vec3::dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite directions leave c and 1 + d near zero, so any axis perpendicular to `a` does; the
    // second choice covers `a` lying along x.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::cross(Vec3::right(), a);
        if (axis.sqrLength() < 1e-6f) axis = Vec3::cross(Vec3::up(), a);
        return angleAxis(180, axis);
    }
    Vec3 c = Vec3::cross(a, b);
    return Quat{c.x, c.y, c.z, 1 + d}.normalized();
}

Color Color::lerp(const Color& a, const Color& b, float t) {
    t = mathf::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::hsvToRgb(float h, float s, float v) {
    h = mathf::repeat(h, 1.0f) * 6.0f;
    // repeat() may return exactly 1, making h 6; the modulo sends that back to sector 0, red. Hue
    // 0.5 lands in sector 3 with f = 0, which is cyan.
    int i = static_cast<int>(std::floor(h)) % 6;
    float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

namespace mathf {

// Using floor brings negative input into range: repeat(-30, 360) is 330. The clamp absorbs
// rounding, so the result can equal length, which must be positive.
float repeat(float t, float length) {
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// From 350 to 10 the difference -340 repeats to 20; a half turn stays +180.
float deltaAngle(float a, float b) {
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float lerpAngle(float a, float b, float t) {
    // The sum is not wrapped: halfway from 350 to 10 is 360.
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

// Folds a sawtooth of twice the length into a triangle: t = 3 with length 2 gives 1.
float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    // The cubic has zero slope at both ends; t = 0.25 becomes 0.156.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

float round(float v) {
    return std::nearbyint(v);
}  // default rounding mode is to nearest, ties to even

// The rounded value must fit in an int, as the cast is undefined outside that range.
int roundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}

bool approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, about 0.001 near 1000. The tiny floor
    // lets two zeros pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

}  // namespace mathf
}  // namespace engine
