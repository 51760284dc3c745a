/*
 * Turns a profile polyline into a closed solid: a smooth-shaded top, two side walls, and two end
 * caps, all reaching down to one flat bottom level, with no underside faces. Each part adds its
 * own vertices, even where positions coincide, because normals and texture coordinates differ
 * between parts. A profile of n points gives 6n + 8 vertices, so 3 points make 26. The bounding
 * radius is computed last, once all vertices exist.
 */
#include "engine/render/CustomMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

// Measured from the origin, not from the vertices' centre, so geometry far from the origin gets a
// large radius. Comparing squared lengths leaves a single square root; without vertices the radius
// is 0.
void CustomMesh::computeBounds() {
    float r2 = 0;
    for (const MeshVertex& v : vertices) r2 = std::max(r2, v.position.sqrLength());
    boundingRadius = std::sqrt(r2);
}

namespace {

Vec2 segmentNormal(Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Nearly coincident points have no usable direction, so the normal falls back to straight up
    // instead of dividing by almost zero.
    if (len < 1e-6f) return {0, 1};
    // A quarter turn to the left, so a segment running along +x gets the normal (0, 1), pointing
    // up.
    return {-d.y / len, d.x / len};
}

}  // namespace

std::shared_ptr<CustomMesh> buildProfileMesh(const std::vector<Vec2>& points, float width, float depth,
                                             float uvScale) {
    auto mesh = std::make_shared<CustomMesh>();
    // One point makes no segment, so the caller gets an empty mesh rather than a null pointer.
    if (points.size() < 2) return mesh;
    const size_t n = points.size();
    const float h = std::fabs(width) * 0.5f;
    const float uv = uvScale > 1e-6f ? uvScale : 1.0f;
    float lowest = points[0].y;
    for (Vec2 p : points) lowest = std::min(lowest, p.y);
    // A negative depth counts as 0. With a lowest point of 1 and a depth of 3, the bottom lies at
    // -2.
    const float bottom = lowest - std::max(depth, 0.0f);
    auto& vs = mesh->vertices;
    auto& is = mesh->indices;
    auto add = [&](Vec3 p, Vec3 nrm, Vec2 t) {
        vs.push_back({p, nrm, t});
        return static_cast<std::uint32_t>(vs.size() - 1);
    };
    auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) { is.insert(is.end(), {a, b, c}); };

    // The riding surface, shaded smooth: a vertex's normal shares out between its two segments.
    float along = 0;
    std::uint32_t top0 = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) {
            Vec2 d = points[i] - points[i - 1];
            along += std::sqrt(d.x * d.x + d.y * d.y);
        }
        Vec2 nrm = i == 0 ? segmentNormal(points[0], points[1])
                   : i == n - 1
                       ? segmentNormal(points[n - 2], points[n - 1])
                       : segmentNormal(points[i - 1], points[i]) + segmentNormal(points[i], points[i + 1]);
        float len = std::sqrt(nrm.x * nrm.x + nrm.y * nrm.y);
        Vec3 n3{nrm.x / len, nrm.y / len, 0};
        // Each profile point adds its -h vertex and then its +h vertex; the index arithmetic in
        // the next loop relies on this pairing.
        std::uint32_t l = add({points[i].x, points[i].y, -h}, n3, {along / uv, 0});
        add({points[i].x, points[i].y, h}, n3, {along / uv, 2 * h / uv});
        if (i == 0) top0 = l;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        auto l0 = static_cast<std::uint32_t>(top0 + 2 * i), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        tri(l0, r0, l1);
        tri(l1, r0, r1);
    }

    // The walls facing the camera and away from it, down to the bottom.
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? -h : h;
        const Vec3 nrm{0, 0, side == 0 ? -1.0f : 1.0f};
        const auto first = static_cast<std::uint32_t>(vs.size());
        along = 0;
        for (size_t i = 0; i < n; ++i) {
            // Walls measure u by horizontal distance, unlike the top, which follows the slope: a
            // step of (3, 4) advances u by 3 / uv here and 5 / uv there.
            if (i > 0) along += std::fabs(points[i].x - points[i - 1].x);
            add({points[i].x, points[i].y, z}, nrm, {along / uv, (points[i].y - bottom) / uv});
            add({points[i].x, bottom, z}, nrm, {along / uv, 0});
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            auto t0 = static_cast<std::uint32_t>(first + 2 * i), b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
            // The two walls face opposite ways, so their triangles are wound in opposite orders to
            // agree with their normals; the end caps do the same.
            if (side == 0) {
                tri(b0, t0, b1);
                tri(b1, t0, t1);
            } else {
                tri(b0, b1, t0);
                tri(b1, t1, t0);
            }
        }
    }

    // The end caps.
    for (int end = 0; end < 2; ++end) {
        const Vec2 p = end == 0 ? points[0] : points[n - 1];
        const Vec3 nrm{end == 0 ? -1.0f : 1.0f, 0, 0};
        const float hgt = (p.y - bottom) / uv;
        auto bl = add({p.x, bottom, -h}, nrm, {0, 0}), br = add({p.x, bottom, h}, nrm, {2 * h / uv, 0});
        auto tl = add({p.x, p.y, -h}, nrm, {0, hgt}), tr = add({p.x, p.y, h}, nrm, {2 * h / uv, hgt});
        if (end == 0) {
            tri(bl, br, tl);
            tri(tl, br, tr);
        } else {
            tri(bl, tl, br);
            tri(tl, tr, br);
        }
    }
    mesh->computeBounds();
    return mesh;
}

}  // namespace engine::render
