/*
 * Covers the parts of materials, textures and the null renderer that need no GL context. Materials
 * and textures carry a version that must change on edits, so a holder of derived data can tell
 * that it is stale. The null renderer still has to run the frame callbacks and record their
 * cameras, though it has no picture to give.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/NullRenderer.h"

namespace engine::render {
namespace {

TEST(RenderMaterial, ParametersAreFoundByNameAndEditsChangeTheVersion) {
    Material m(ShaderKind::Sky, Color(0.5f, 0.5f, 1));
    auto v0 = m.version();
    m.setFloat("_Rotation", 45);
    m.setColor("_TintColor", Color(1, 0, 0));
    m.setColor("_Color", Color(0, 1, 0));  // the main colour under its shader name
    EXPECT_NE(m.version(), v0);
    ASSERT_NE(m.findFloat("_Rotation"), nullptr);
    EXPECT_EQ(*m.findFloat("_Rotation"), 45);
    EXPECT_EQ(m.getFloat("_Missing", 7), 7);
    EXPECT_EQ(m.getColor("_TintColor"), Color(1, 0, 0));
    EXPECT_EQ(m.color(), Color(0, 1, 0));
    EXPECT_EQ(*m.findColor("_Color"), Color(0, 1, 0));
    auto tex = Texture::solid(Color(1, 1, 1));
    m.setTexture("_MainTex", tex);
    ASSERT_NE(m.findTexture("_MainTex"), nullptr);
    // Setting null removes the entry, so a later lookup finds nothing and not a stored null.
    m.setTexture("_MainTex", nullptr);
    EXPECT_EQ(m.findTexture("_MainTex"), nullptr);
}

TEST(RenderTexture, PixelsAreCheckedAndVersioned) {
    auto a = Texture::fromRgba(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    auto b = Texture::solid(Color(1, 0, 0, 1));
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(b->pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    auto v = a->version();
    a->setPixels(1, 1, {9, 9, 9, 9});
    EXPECT_NE(a->version(), v);
    EXPECT_EQ(a->width(), 1);
    // A 2 by 2 picture needs 2 * 2 * 4 = 16 bytes; a list of the wrong length must throw.
    EXPECT_THROW(a->setPixels(2, 2, {1, 2, 3}), std::invalid_argument);
    auto checker = Texture::checker(4, 2, Color(1, 1, 1), Color(0, 0, 0));
    EXPECT_EQ(checker->pixels()[0], 255);                // cell (0, 0)
    // Four pixels split into two cells make cells 2 pixels wide, so pixel 2 of the first row, at
    // byte 2 * 4, opens the next cell.
    EXPECT_EQ(checker->pixels()[2 * 4], 0);              // cell (1, 0)
    EXPECT_EQ(checker->pixels()[(2 * 4 + 2) * 4], 255);  // cell (1, 1)
}

TEST(RenderNull, RunsTheCameraCallbacksAndHasNoPixels) {
    NullRenderer r;
    FrameParams f;
    f.camera.fieldOfView = 60;
    int order = 0, preCullAt = 0, preRenderAt = 0;
    // A shared counter records the order of the calls, and the changed field of view shows which
    // camera each callback was given.
    f.onPreCull = [&](CameraParams& c) {
        preCullAt = ++order;
        c.fieldOfView = 30;
    };
    f.onPreRender = [&](CameraParams& c) {
        preRenderAt = ++order;
        EXPECT_EQ(c.fieldOfView, 30);  // sees what pre-cull left
        c.fieldOfView = 45;
    };
    r.render(f, {}, {});
    EXPECT_EQ(preCullAt, 1);
    EXPECT_EQ(preRenderAt, 2);
    EXPECT_EQ(r.lastFrameStats().cullCamera.fieldOfView, 30);
    EXPECT_EQ(r.lastFrameStats().drawCamera.fieldOfView, 45);
    EXPECT_EQ(f.camera.fieldOfView, 60);  // the caller's parameters are left as they were
    Image im;
    std::string error;
    EXPECT_FALSE(r.readPixels(im, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(r.screenshot("/nonexistent/x.png", &error));
}

}  // namespace
}  // namespace engine::render
