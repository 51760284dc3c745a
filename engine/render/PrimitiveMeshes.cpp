/*
 * Builds the built-in shapes as indexed triangles, each vertex with a normal and a uv.
 * buildPrimitive() picks a builder by kind; flat shapes go through addFace(), round ones through
 * addRings(), while the cylinder's wall, its caps and the plane lay out their own grids. The
 * helpers append to one MeshData and offset their indices by the vertices already there, so parts
 * can be joined in any order. Indices are 16 bits wide, which limits a mesh to 65536 vertices.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <cmath>

#include "engine/math/Scalar.h"

namespace engine::render {

namespace {

using Index = std::uint16_t;
constexpr int kSegments = 32;    // around the y axis
constexpr int kRings = 16;       // pole to pole
constexpr int kPlaneCells = 40;  // per side, fine enough for vertex waves

// Returns the new vertex's index, which is right only while the mesh holds no more than 65536
// vertices.
Index addVertex(MeshData& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<Index>(m.vertices.size() - 1);
}

void addTriangle(MeshData& m, Index a, Index b, Index c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A quad seen from outside, `right` and `up` as the viewer facing it sees them, in cells x cells pieces.
void addFace(MeshData& m, const Vec3& centre, const Vec3& right, const Vec3& up, const Vec3& normal,
             int cells) {
    // `right` and `up` are half extents: they are scaled by -1 to 1 from the centre. `cells` must
    // be at least 1, as it divides below.
    Index first = static_cast<Index>(m.vertices.size());
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) {
            float u = static_cast<float>(j) / cells, v = static_cast<float>(i) / cells;
            addVertex(m, centre + right * (2 * u - 1) + up * (2 * v - 1), normal, {u, v});
        }
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // Corners of one cell: a lower left, b lower right, d above a, c above b. With 2 cells
            // a row has 3 vertices, so cell i = 1, j = 0 has a = first + 3, b = first + 4, d =
            // first + 6 and c = first + 7.
            Index a = static_cast<Index>(first + i * (cells + 1) + j), b = static_cast<Index>(a + 1);
            Index d = static_cast<Index>(a + cells + 1), c = static_cast<Index>(d + 1);
            // The order a, c, b gives a cross product of up x right, which must point along
            // `normal`; swapping two corners would turn the face inward.
            addTriangle(m, a, c, b);
            addTriangle(m, a, d, c);
        }
}

// Faces share no vertices, because a corner needs a different normal on each of its three sides:
// 24 vertices at 1 cell. 103 cells is the most that 16-bit indices allow (6 * 104 * 104 = 64896).
MeshData box(int cells) {
    MeshData m;
    const float h = 0.5f;
    // `right` changes with the side being viewed: it is +x for someone facing the -z side, and -x
    // for someone facing the +z side.
    addFace(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1}, cells);
    addFace(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1}, cells);
    addFace(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0}, cells);
    addFace(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0}, cells);
    addFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0}, cells);
    addFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0}, cells);
    return m;
}

// One circle of latitude; theta gives both its height and its width on the sphere.
struct Ring {
    float theta;    // from the top pole
    float yOffset;  // capsules split the sphere and move the halves apart
    float v;
};

// Rings of latitude joined by quads. Seen from outside, the segment index grows to the viewer's left and
// the ring index downward.
void addRings(MeshData& m, const std::vector<Ring>& rings, float radius) {
    // Each ring has 33 vertices for 32 segments. The last lies on the first but has u = 1 instead
    // of 0, so the texture does not run backwards across the seam.
    Index first = static_cast<Index>(m.vertices.size());
    for (const Ring& r : rings)
        for (int j = 0; j <= kSegments; ++j) {
            float phi = 2.0f * mathf::PI * j / kSegments;
            // The unit direction from the sphere's centre serves as the normal and, scaled by the
            // radius, as the position. yOffset moves the position only, so shading stays that of a
            // sphere.
            Vec3 n{std::sin(r.theta) * std::sin(phi), std::cos(r.theta), std::sin(r.theta) * std::cos(phi)};
            addVertex(m, n * radius + Vec3{0, r.yOffset, 0}, n, {static_cast<float>(j) / kSegments, r.v});
        }
    const int stride = kSegments + 1;
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int j = 0; j < kSegments; ++j) {
            Index a = static_cast<Index>(first + i * stride + j), b = static_cast<Index>(a + 1);
            Index d = static_cast<Index>(a + stride), c = static_cast<Index>(d + 1);
            // At a pole the whole ring falls on one point, so one of the two triangles in each
            // cell there has no area and draws nothing.
            addTriangle(m, a, d, c);
            addTriangle(m, a, c, b);
        }
}

MeshData sphere() {
    MeshData m;
    std::vector<Ring> rings;
    for (int i = 0; i <= kRings; ++i)
        rings.push_back({mathf::PI * i / kRings, 0, 1.0f - static_cast<float>(i) / kRings});
    addRings(m, rings, 0.5f);
    return m;
}

MeshData capsule() {
    MeshData m;
    std::vector<Ring> rings;
    // The equator, ring 8, is added twice, once at y = 0.5 and once at y = -0.5. addRings() joins
    // those two like any other pair, and that band is the straight wall.
    const int half = kRings / 2;
    // Hemispheres of radius 0.5 centred at y = +-0.5: total height 2; v runs over the whole height.
    for (int i = 0; i <= half; ++i) {
        float theta = mathf::PI * i / kRings;
        rings.push_back({theta, 0.5f, (0.5f + 0.5f + 0.5f * std::cos(theta)) / 2.0f});
    }
    for (int i = half; i <= kRings; ++i) {
        float theta = mathf::PI * i / kRings;
        rings.push_back({theta, -0.5f, (0.5f + 0.5f * std::cos(theta)) / 2.0f});
    }
    addRings(m, rings, 0.5f);
    return m;
}

// The centre and rim are new vertices rather than the wall's, since the cap's normal points along
// y; this keeps the edge sharp. The uv maps the disc onto a circle filling the texture.
void addCap(MeshData& m, float y, bool top) {
    Vec3 n{0, top ? 1.0f : -1.0f, 0};
    Index centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    Index first = static_cast<Index>(m.vertices.size());
    for (int j = 0; j <= kSegments; ++j) {
        float phi = 2.0f * mathf::PI * j / kSegments;
        float s = std::sin(phi), c = std::cos(phi);
        addVertex(m, {0.5f * s, y, 0.5f * c}, n, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
    }
    for (int j = 0; j < kSegments; ++j) {
        Index a = static_cast<Index>(first + j), b = static_cast<Index>(a + 1);
        // Seen from below the rim runs the other way round, so the bottom cap swaps a and b to
        // face down.
        if (top) {
            addTriangle(m, centre, a, b);
        } else {
            addTriangle(m, centre, b, a);
        }
    }
}

// The wall is two rings of 33 vertices with horizontal normals, top first, followed by a cap at
// each end.
MeshData cylinder() {
    MeshData m;
    Index first = static_cast<Index>(m.vertices.size());
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j <= kSegments; ++j) {
            float phi = 2.0f * mathf::PI * j / kSegments;
            Vec3 n{std::sin(phi), 0, std::cos(phi)};
            addVertex(m, Vec3{n.x * 0.5f, i == 0 ? 1.0f : -1.0f, n.z * 0.5f}, n,
                      {static_cast<float>(j) / kSegments, i == 0 ? 1.0f : 0.0f});
        }
    const int stride = kSegments + 1;
    for (int j = 0; j < kSegments; ++j) {
        Index a = static_cast<Index>(first + j), b = static_cast<Index>(a + 1);
        Index d = static_cast<Index>(a + stride), c = static_cast<Index>(d + 1);
        addTriangle(m, a, d, c);
        addTriangle(m, a, c, b);
    }
    addCap(m, 1.0f, true);
    addCap(m, -1.0f, false);
    return m;
}

MeshData plane() {
    MeshData m;
    const int n = kPlaneCells;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            float u = static_cast<float>(j) / n, v = static_cast<float>(i) / n;
            // u and v from 0 to 1 spread over -5 to 5 in x and z. The 41 x 41 grid comes to 1681
            // vertices.
            addVertex(m, {u * 10 - 5, 0, v * 10 - 5}, {0, 1, 0}, {u, v});
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Index a = static_cast<Index>(i * (n + 1) + j), b = static_cast<Index>(a + 1);
            Index d = static_cast<Index>(a + n + 1), c = static_cast<Index>(d + 1);
            addTriangle(m, a, d, c);
            addTriangle(m, a, c, b);
        }
    return m;
}

MeshData quad(int cells) {
    MeshData m;
    addFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1}, cells);
    return m;
}

}  // namespace

MeshData buildPrimitive(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return box(1);
        case MeshKind::Sphere:
            return sphere();
        case MeshKind::Cylinder:
            return cylinder();
        case MeshKind::Capsule:
            return capsule();
        case MeshKind::Plane:
            return plane();
        case MeshKind::Quad:
            return quad(1);
    }
    // A value outside the enum gives an empty mesh.
    return {};
}

MeshData buildSubdivided(MeshKind kind, int cells) {
    if (kind == MeshKind::Box) return box(cells);
    if (kind == MeshKind::Quad) return quad(cells);
    return buildPrimitive(kind);
}

// Distance from the origin to the farthest vertex, worked out by hand, so it must change along
// with the shapes. The box corner is sqrt(3 * 0.25), the cylinder rim sqrt(1 + 0.25), the plane
// corner sqrt(25 + 25).
float primitiveBoundingRadius(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return 0.8660254f;
        case MeshKind::Sphere:
            return 0.5f;
        case MeshKind::Cylinder:
            return 1.1180340f;
        case MeshKind::Capsule:
            return 1.0f;
        case MeshKind::Plane:
            return 7.0710678f;
        case MeshKind::Quad:
            return 0.7071068f;
    }
    return 1.0f;
}

}  // namespace engine::render
