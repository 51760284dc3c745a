/*
 * Takes the six planes of the projection's clip volume and tests bounding spheres against them in
 * view space, with each centre moved by the world's bend first.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine::render {

Frustum::Frustum(const Mat4& view, const Mat4& p, const CurvedWorld& curve) : view_(view), curve_(curve) {
    // Planes of the clip volume -w <= x, y, z <= w, pulled back through the projection.
    Vec4 r0 = p.row(0), r1 = p.row(1), r2 = p.row(2), r3 = p.row(3);
    auto add = [](const Vec4& a, const Vec4& b, float s) {
        return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
    };
    planes_ = {add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
               add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
    for (Vec4& pl : planes_) {
        float l = std::sqrt(pl.x * pl.x + pl.y * pl.y + pl.z * pl.z);
        // Unit normals turn the test below into a distance that can be compared with a radius:
        // (0.5, 0, 0, 1) becomes (1, 0, 0, 2), the plane x >= -2.
        if (l > 0) pl = {pl.x / l, pl.y / l, pl.z / l, pl.w / l};
    }
}

bool Frustum::sphereVisible(const Vec3& worldCentre, float radius) const {
    Vec3 c = view_.transformPoint(worldCentre);
    // The spread is taken at the unbent depth, so this has to come before the bend replaces c.
    float r = radius + curve_.spread(c.z, radius);
    c = curve_.bend(c);
    for (const Vec4& pl : planes_)
        if (pl.x * c.x + pl.y * c.y + pl.z * c.z + pl.w < -r) return false;
    return true;
}

}  // namespace engine::render
