#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Quat.h"

namespace engine {

namespace {

constexpr float kTiny = 1e-5f;

// The part of `v` at right angles to the unit vector `dir`.
Vec3 perpendicular(const Vec3& v, const Vec3& dir) {
    return v - dir * Vec3::dot(v, dir);
}

void turnBone(Transform& bone, const Vec3& from, const Vec3& to) {
    bone.setRotation((Quat::fromToRotation(from, to) * bone.rotation()).normalized());
}

}  // namespace

void solveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const Vec3& target,
                    const Vec3& bendHint) {
    const Vec3 root = upper.position();
    const Vec3 mid = lower.position();
    const float l1 = Vec3::distance(root, mid);
    const float l2 = Vec3::distance(mid, end.position());
    const Vec3 toTarget = target - root;
    const float dist = toTarget.length();
    if (l1 < kTiny || l2 < kTiny || dist < kTiny) return;

    const Vec3 dir = toTarget / dist;
    // A fully stretched or fully folded limb has no bend plane left, so stay a hair inside both limits.
    const float lo = std::fabs(l1 - l2) + 1e-4f;
    const float hi = std::max(lo, l1 + l2 - 1e-4f);
    const float d = std::clamp(dist, lo, hi);

    Vec3 bend = perpendicular(mid - root, dir);
    if (bend.length() < 1e-4f * l1) bend = perpendicular(bendHint, dir);
    if (bend.length() < kTiny) bend = perpendicular(Vec3::up(), dir);
    if (bend.length() < kTiny) bend = perpendicular(Vec3::forward(), dir);
    bend = bend.normalized();

    // Law of cosines: the middle joint sits x along the root-target line and h off it.
    const float x = (l1 * l1 - l2 * l2 + d * d) / (2 * d);
    const float h = std::sqrt(std::max(l1 * l1 - x * x, 0.0f));
    const Vec3 newMid = root + dir * x + bend * h;
    const Vec3 newEnd = root + dir * d;

    turnBone(upper, mid - root, newMid - root);
    if (!lower.isChildOf(&upper)) lower.setPosition(newMid);
    const Vec3 midNow = lower.position();
    turnBone(lower, end.position() - midNow, newEnd - midNow);
    if (!end.isChildOf(&lower)) end.setPosition(newEnd);
}

}  // namespace engine
