/*
 * Checks the matrix type against results worked out by hand or through Quat, without any GL.
 * Together the tests pin the conventions that rendering relies on: column-vector order, a camera
 * looking along +z, and clip depth from -1 to 1. Comparisons use small tolerances because of float
 * rounding.
 */
#include <gtest/gtest.h>

#include "engine/math/Mat4.h"

namespace engine {
namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RenderMat4, TrsScalesThenRotatesThenTranslates) {
    const Quat rotations[] = {Quat::euler(0, 90, 0), Quat::euler(30, -45, 10), Quat::euler(200, 10, 300)};
    for (const Quat& q : rotations) {
        Vec3 t{1, -2, 3}, s{2, 0.5f, 3}, p{0.3f, -1.2f, 2};
        // Computed with the quaternion alone, so the matrix and Quat must agree on the direction
        // of rotation.
        Vec3 expected = t + q.rotate(Vec3::scale(s, p));
        expectNear(Mat4::trs(t, q, s).transformPoint(p), expected);
        expectNear(Mat4::rotation(q).transformVector(p), q.rotate(p));
    }
    // A bike facing +x has Euler (0, 90, 0): its forward becomes world +x.
    expectNear(Mat4::rotation(Quat::euler(0, 90, 0)).transformVector(Vec3::forward()), Vec3::right());
}

TEST(RenderMat4, InverseUndoesTheMatrix) {
    // The projection gives the product a last row other than 0, 0, 0, 1, so an inverse meant only
    // for affine matrices would fail here.
    Mat4 m =
        Mat4::perspective(50, 1.5f, 0.3f, 200) * Mat4::trs({4, 5, -6}, Quat::euler(10, 20, 30), {1, 2, 3});
    Mat4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.at(r, c), r == c ? 1.0f : 0.0f, 1e-4f) << r << "," << c;
}

TEST(RenderMat4, ViewPutsWhatTheCameraFacesAtPositiveDepth) {
    Vec3 eye{2, 3, -10};
    Quat rot = Quat::euler(15, 40, 0);
    Mat4 view = Mat4::view(eye, rot);
    expectNear(view.transformPoint(eye), Vec3::zero());
    expectNear(view.transformPoint(eye + rot.rotate(Vec3::forward()) * 5), {0, 0, 5});
    expectNear(view.transformPoint(eye + rot.rotate(Vec3::right())), {1, 0, 0});
    expectNear(view.transformPoint(eye + rot.rotate(Vec3::up())), {0, 1, 0});
    Mat4 look = Mat4::lookAt(eye, {2, 3, 0});
    expectNear(look.transformPoint({2, 3, 0}), {0, 0, 10});
}

TEST(RenderMat4, PerspectiveMapsNearAndFarToTheClipRange) {
    Mat4 p = Mat4::perspective(60, 2.0f, 0.5f, 100);
    // Reaching exactly -1 and 1 relies on transformPoint dividing by w.
    EXPECT_NEAR(p.transformPoint({0, 0, 0.5f}).z, -1, 1e-5f);
    EXPECT_NEAR(p.transformPoint({0, 0, 100}).z, 1, 1e-4f);
    // The top edge of a 60 degree view at depth 10 is at y = 10 tan 30; the side edge twice as far out.
    float edge = 10 * std::tan(30 * 3.14159265f / 180);
    EXPECT_NEAR(p.transformPoint({0, edge, 10}).y, 1, 1e-4f);
    EXPECT_NEAR(p.transformPoint({2 * edge, 0, 10}).x, 1, 1e-4f);
    Mat4 o = Mat4::orthographic(-2, 2, -1, 1, 0, 10);
    expectNear(o.transformPoint({2, -1, 10}), {1, -1, 1});
}

TEST(RenderMat4, NormalMatrixKeepsNormalsPerpendicularUnderNonUniformScale) {
    Mat4 m = Mat4::trs({}, Quat::euler(0, 0, 30), {4, 1, 1});
    // Scaled by 4 in x, the tangent goes along (4, 1). Scaling the normal the same way gives (4,
    // -1), and a dot product of 15; dividing by the scale gives (1/4, -1), and 0.
    Vec3 tangent = m.transformVector(Vec3{1, 1, 0}.normalized());
    Vec3 normal = m.normalMatrix().transformVector(Vec3{1, -1, 0}.normalized());
    EXPECT_NEAR(Vec3::dot(tangent, normal), 0, 1e-4f);
}

}  // namespace
}  // namespace engine
