#pragma once
// A headless window with a GlRenderer for tests, and helpers to look at the pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"

namespace engine::render::testing {

inline bool glDisabledByEnvironment() {
    const char* v = std::getenv("VELKMOTO_NO_GL");
    return v && std::string(v) == "1";
}

// Skips only when the environment opts out of GL; otherwise a missing context fails the test.
#define VELK_REQUIRE_GL(harness)                                                                      \
    do {                                                                                              \
        if (::engine::render::testing::glDisabledByEnvironment())                                     \
            GTEST_SKIP() << "VELKMOTO_NO_GL=1: OpenGL tests are switched off";                        \
        ASSERT_TRUE((harness).ok()) << "no OpenGL context for the render tests: " << (harness).error; \
    } while (0)

struct GlHarness {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;

    explicit GlHarness(GlApi api = GlApi::Core33, const GlRendererOptions& options = {}) {
        if (glDisabledByEnvironment()) return;
        WindowOptions wo;
        wo.headless = true;
        wo.width = 64;
        wo.height = 64;
        wo.api = api;
        window = Window::create(wo, &error);
        if (!window) return;
        renderer = GlRenderer::create(options, &error);
    }
    ~GlHarness() {
        renderer.reset();  // GL objects go before their context
        window.reset();
    }
    bool ok() const { return window && renderer; }
};

inline std::string picturePath(const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velkmoto-render-tests-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

inline bool isRed(Rgba8 p) {
    return p.r > 140 && p.g < 90 && p.b < 90;
}
inline bool isBright(Rgba8 p) {
    return p.r > 127 && p.g > 127 && p.b > 127;
}

}  // namespace engine::render::testing

namespace engine::render::testing {

// One window and renderer per suite; each test makes the context current.
class GlFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { harness_ = new GlHarness(); }
    static void TearDownTestSuite() {
        delete harness_;
        harness_ = nullptr;
    }
    void SetUp() override {
        VELK_REQUIRE_GL(*harness_);
        harness_->window->makeCurrent();
    }
    GlRenderer& renderer() { return *harness_->renderer; }

    Image draw(const FrameParams& frame, const SceneDrawList& scene, const UiDrawList& ui = {}) {
        renderer().render(frame, scene, ui);
        EXPECT_EQ(renderer().lastFrameStats().glErrors, 0);
        Image im;
        std::string error;
        EXPECT_TRUE(renderer().readPixels(im, &error)) << error;
        return im;
    }

    static inline GlHarness* harness_ = nullptr;
};

// An offscreen frame looking along +z from just behind and above the origin.
inline FrameParams testFrame(int width = 320, int height = 180) {
    FrameParams f;
    f.width = width;
    f.height = height;
    f.toScreen = false;
    f.camera.position = {0, 1.5f, -8};
    f.camera.rotation = Quat::euler(5, 0, 0);
    return f;
}

// Where a world point lands on screen, in pixels from the bottom left.
inline Vec2 toPixel(const FrameParams& f, const Vec3& world) {
    Mat4 vp = f.camera.projectionMatrix(static_cast<float>(f.width) / static_cast<float>(f.height)) *
              f.camera.viewMatrix();
    Vec3 ndc = vp.transformPoint(world);
    return {(ndc.x + 1) * 0.5f * static_cast<float>(f.width),
            (ndc.y + 1) * 0.5f * static_cast<float>(f.height)};
}

inline Rgba8 pixelAt(const Image& im, Vec2 p) {
    return im.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

inline float luminance(Rgba8 p) {
    return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b;
}

// Sky, a long green ground box with its top at y = 0, and a red box standing for the bike.
struct BasicScene {
    Material sky{ShaderKind::Sky};
    Material ground{ShaderKind::Lit, Color(0.35f, 0.62f, 0.25f)};
    Material bike{ShaderKind::Lit, Color(0.9f, 0.1f, 0.08f)};
    Vec3 bikePosition{1.5f, 0.6f, 0};
    SceneDrawList list;
    BasicScene() {
        list.add(MeshKind::Quad, Mat4(), sky);
        list.add(MeshKind::Box, Mat4::trs({0, -1, 40}, Quat(), {400, 2, 100}), ground);
        list.add(MeshKind::Box, Mat4::trs(bikePosition, Quat(), {1.6f, 1.2f, 0.5f}), bike);
    }
};

}  // namespace engine::render::testing
