/*
 * Exercises the renderer's ways out: PNG screenshots at frame size and enlarged, drawing straight
 * into a window, an ES 3.0 context, and window creation itself. Screenshots are written to disk,
 * decoded again by stb_image and compared with what readPixels returns or with known scene
 * positions. PNG rows run from the top down while Image rows run from the bottom up, so
 * comparisons flip y. The RenderGlOutput tests use the fixture's renderer and harness; the others
 * create their own context or window.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <fstream>
#include <iterator>

#include "tests/engine/render/GlTestHarness.h"

namespace engine::render {
namespace {

using namespace engine::render::testing;

class RenderGlOutput : public GlFixture {};

// A file that can't be opened yields an empty vector, which loadPng reports through its size
// check.
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes without a bounds check, so the caller must ensure at + 3 is inside b. Bytes 0,
// 0, 1, 64 give 256 + 64 = 320.
std::uint32_t bigEndian(const std::vector<unsigned char>& b, size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}

// Checks the file is a PNG of the given size and returns its pixels, top row first.
std::vector<unsigned char> loadPng(const std::string& path, int width, int height) {
    std::vector<unsigned char> bytes = readFile(path);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 length, 4 type, 13 data, 4
    // checksum. The fixed offsets below rely on it.
    EXPECT_GE(bytes.size(), 33u);
    // ASSERT macros need a void function, so failure returns an empty vector and the caller's size
    // assertion stops the test.
    if (bytes.size() < 33) return {};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(bigEndian(bytes, 16), std::uint32_t(width));
    EXPECT_EQ(bigEndian(bytes, 20), std::uint32_t(height));
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA output whatever channel count the file has, which is why the copy
    // below takes w * h * 4 bytes.
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    EXPECT_NE(px, nullptr);
    if (!px) return {};
    std::vector<unsigned char> out(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    return out;
}

TEST_F(RenderGlOutput, ScreenshotWritesThePictureAsAPng) {
    BasicScene s;
    FrameParams f = testFrame();
    renderer().render(f, s.list, {});
    Image im;
    ASSERT_TRUE(renderer().readPixels(im));
    std::string path = picturePath("screenshot.png");
    std::string error;
    ASSERT_TRUE(renderer().screenshot(path, &error)) << error;
    std::vector<unsigned char> png = loadPng(path, 320, 180);
    ASSERT_EQ(png.size(), im.pixels().size());
    // The PNG's first row is the screen's top row: the sky.
    for (int y : {0, 90, 179})
        for (int x : {0, 160, 319})
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(png[(static_cast<size_t>(y) * 320 + x) * 4 + k],
                          im.data()[(static_cast<size_t>(179 - y) * 320 + x) * 4 + k]);
    // Index 160 * 4 is the middle pixel of the file's first row; +2 is blue and +0 is red.
    EXPECT_GT(png[160 * 4 + 2], png[160 * 4 + 0] + 40) << "blue sky at the top of the file";
    EXPECT_FALSE(renderer().screenshot("/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

TEST_F(RenderGlOutput, HighResolutionScreenshotScalesWorldAndUi) {
    BasicScene s;
    FrameParams f = testFrame(96, 54);
    UiDrawList ui;
    // At scale 5 this rectangle covers 50 to 150 on both axes, so (100, 100) is its centre and
    // (160, 100) lies 10 pixels past its right edge.
    ui.add(UiImage::rect({10, 10, 20, 20}, Color(1, 1, 0)));
    std::string path = picturePath("screenshot_x5.png");
    std::string error;
    ASSERT_TRUE(renderer().renderScreenshot(f, s.list, ui, 5, path, &error)) << error;
    std::vector<unsigned char> png = loadPng(path, 480, 270);
    ASSERT_EQ(png.size(), 480u * 270 * 4);
    Image big;
    ASSERT_TRUE(renderer().readPixels(big));
    ASSERT_EQ(big.width(), 480);
    Rgba8 inside = big.pixel(100, 100), outside = big.pixel(160, 100);
    EXPECT_TRUE(inside.r > 240 && inside.g > 240 && inside.b < 20);
    EXPECT_FALSE(outside.r > 240 && outside.g > 240 && outside.b < 20);
    // f still describes 96 x 54; projecting the bike into the enlarged picture needs a frame of
    // 480 x 270.
    FrameParams big5 = f;
    big5.width = 480;
    big5.height = 270;
    EXPECT_TRUE(isRed(pixelAt(big, toPixel(big5, s.bikePosition))));
}

TEST_F(RenderGlOutput, DrawsIntoTheWindowBeforeTheSwap) {
    BasicScene s;
    PixelSize size = harness_->window->size();
    ASSERT_EQ(size, (PixelSize{64, 64}));
    FrameParams f = testFrame(size.width, size.height);
    f.toScreen = true;
    Image im = draw(f, s.list);
    ASSERT_EQ(im.width(), 64);
    Rgba8 top = im.pixel(32, 62), bottom = im.pixel(32, 1);
    EXPECT_GT(top.b, top.r + 40);
    EXPECT_GT(bottom.g, bottom.b + 20);
    // Swapping comes after the readback because a back buffer's contents are undefined once
    // swapped.
    harness_->window->swap();
}

TEST(RenderGlEs, TheSameSceneRendersOnAnEs30Context) {
    GlHarness es(GlApi::Es30);
    VELK_REQUIRE_GL(es);
    EXPECT_TRUE(es.renderer->isEs());
    BasicScene s;
    FrameParams f = testFrame();
    f.effects.bloom.enabled = true;
    f.camera.hdr = true;
    UiDrawList ui;
    UiText t;
    t.text = "ES";
    t.rect = {10, 10, 100, 40};
    ui.add(t);
    es.renderer->render(f, s.list, ui);
    EXPECT_EQ(es.renderer->lastFrameStats().glErrors, 0);
    Image im;
    ASSERT_TRUE(es.renderer->readPixels(im));
    EXPECT_GT(im.pixel(160, 175).b, im.pixel(160, 175).r + 40);
    EXPECT_TRUE(isRed(pixelAt(im, toPixel(f, s.bikePosition))));
    // Counts bright pixels inside the text's rectangle, x 10 to 109 and y 10 to 49. It shows that
    // glyphs were drawn, not that they are the right ones.
    int textPixels = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 110; ++x) textPixels += isBright(im.pixel(x, y));
    EXPECT_GT(textPixels, 30);
}

TEST(RenderWindow, HeadlessWindowHasTheSizeAndContextAsked) {
    if (glDisabledByEnvironment()) GTEST_SKIP() << "VELKMOTO_NO_GL=1";
    WindowOptions o;
    o.headless = true;
    o.width = 200;
    o.height = 120;
    std::string error;
    auto w = Window::create(o, &error);
    ASSERT_NE(w, nullptr) << error;
    EXPECT_EQ(w->size(), (PixelSize{200, 120}));
    EXPECT_TRUE(w->headless());
    EXPECT_FALSE(w->isFullscreen());
    w->setFullscreen(true);  // a headless window stays as it is
    EXPECT_FALSE(w->isFullscreen());
    EXPECT_NE(w->glDescription().find("/"), std::string::npos);
    SDL_Event e;
    while (w->pollEvent(e)) {
    }
}

TEST(RenderWindow, NoVideoDriverGivesNullAndASayingError) {
    // SDL reads the driver hint when video starts, so the bad name would have no effect
    // afterwards.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already running in this process";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
    WindowOptions o;
    std::string error;
    auto w = Window::create(o, &error);
    // The hint is process-wide; left set, it would break windows created by later tests.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_EQ(w, nullptr);
    EXPECT_NE(error.find("SDL video"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::render
