/*
 * Builds each primitive, plain and subdivided, and checks its geometry on the CPU. One test looks
 * at winding and normals, the other at size, bounding radius and normal length. Both walk the same
 * table, so a new row there is covered by both.
 */
#include <gtest/gtest.h>

#include "engine/render/PrimitiveMeshes.h"

namespace engine::render {
namespace {

struct MeshCase {
    MeshKind kind;
    const char* name;
    Vec3 halfExtent;  // bounding box of the unit mesh
    int cells = 0;    // > 0: the subdivided version
};

const MeshCase kMeshes[] = {
    {MeshKind::Box, "box", {0.5f, 0.5f, 0.5f}},
    {MeshKind::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
    {MeshKind::Cylinder, "cylinder", {0.5f, 1, 0.5f}},
    {MeshKind::Capsule, "capsule", {0.5f, 1, 0.5f}},
    {MeshKind::Plane, "plane", {5, 0, 5}},
    {MeshKind::Quad, "quad", {0.5f, 0.5f, 0}},
    {MeshKind::Box, "fine box", {0.5f, 0.5f, 0.5f}, 16},
    {MeshKind::Quad, "fine quad", {0.5f, 0.5f, 0}, 16},
};

// A cell count of 0 selects the plain mesh.
MeshData build(const MeshCase& c) {
    return c.cells > 0 ? buildSubdivided(c.kind, c.cells) : buildPrimitive(c.kind);
}

// Back faces are culled, so a triangle wound the wrong way leaves a hole in the mesh.
TEST(RenderPrimitives, TrianglesFaceOutwardAlongTheirNormals) {
    for (const MeshCase& c : kMeshes) {
        SCOPED_TRACE(c.name);
        MeshData m = build(c);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int wrong = 0, inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex &a = m.vertices.at(m.indices[i]), &b = m.vertices.at(m.indices[i + 1]),
                             &d = m.vertices.at(m.indices[i + 2]);
            // The cross product follows the winding, so its sign against the stored normals tells
            // whether the triangle's front is on the side they point to.
            Vec3 faceNormal = Vec3::cross(b.position - a.position, d.position - a.position);
            // Triangles that collapse at a pole have almost no area, and so no dependable
            // direction to compare.
            if (faceNormal.sqrLength() < 1e-12f) continue;  // pole slivers
            Vec3 n = a.normal + b.normal + d.normal;
            if (Vec3::dot(faceNormal, n) <= 0) ++wrong;
            Vec3 centroid = (a.position + b.position + d.position) / 3;
            // Flat meshes pass through the origin, which makes this dot product 0 for them; they
            // have no inside to test against.
            if (c.kind != MeshKind::Plane && c.kind != MeshKind::Quad && Vec3::dot(n, centroid) <= 0)
                ++inward;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(inward, 0);
        if (c.cells > 0) {
            // Subdividing cuts each triangle into cells squared pieces, so 16 cells give 256 times
            // the indices.
            EXPECT_EQ(m.indices.size(), buildPrimitive(c.kind).indices.size() * c.cells * c.cells);
        }
    }
    // The quad faces a camera looking along +z.
    EXPECT_EQ(buildPrimitive(MeshKind::Quad).vertices[0].normal, (Vec3{0, 0, -1}));
    EXPECT_EQ(buildPrimitive(MeshKind::Plane).vertices[0].normal, (Vec3{0, 1, 0}));
}

TEST(RenderPrimitives, SizesAndBoundsMatchTheUnitShapes) {
    for (const MeshCase& c : kMeshes) {
        SCOPED_TRACE(c.name);
        MeshData m = build(c);
        // Starts inside out so that the first vertex sets both ends on each axis.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        float radius = primitiveBoundingRadius(c.kind);
        for (const MeshVertex& v : m.vertices) {
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v.position[k]);
                hi[k] = std::max(hi[k], v.position[k]);
            }
            // The radius may be generous but must never be too small. A unit box, for example,
            // needs at least the distance to its corner, about 0.866.
            EXPECT_LE(v.position.length(), radius + 1e-4f);
            EXPECT_NEAR(v.normal.length(), 1, 1e-4f);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(hi[k], c.halfExtent[k], 1e-4f) << "axis " << k;
            EXPECT_NEAR(lo[k], -c.halfExtent[k], 1e-4f) << "axis " << k;
        }
    }
}

}  // namespace
}  // namespace engine::render
