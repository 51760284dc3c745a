/*
 * Draws small UI lists offscreen over black with the real GL renderer, reads the picture back and
 * checks its pixels. Tests build a UiDrawList, hand it to drawUi, then either measure the lit area
 * with brightPixels or probe single pixels whose colour can be worked out by hand. Coordinates run
 * from the bottom left, for UI rectangles and for picture rows alike. The window and renderer
 * belong to the suite, so renderer state such as the text cache carries over from one test to the
 * next.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/engine/render/GlTestHarness.h"

namespace engine::render {
namespace {

using namespace engine::render::testing;

class RenderGlUi : public GlFixture {
  protected:
    // UI alone over black.
    Image drawUi(const UiDrawList& ui, int width = 320, int height = 200) {
        FrameParams f = testFrame(width, height);
        // The scene is empty and the background black, so a lit pixel can only come from the UI
        // list.
        f.camera.clearColor = Color::black();
        return draw(f, {}, ui);
    }
};

// The box starts inside out, so the first pixel found sets all four edges. With no pixel found,
// count stays 0 and the maxima stay at -1, below the minima.
struct Bounds {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};

// Gives the inclusive bounds and the number of pixels whose strongest channel reaches the
// threshold. Faint antialiased fringes under it are left out, so the box can be slightly smaller
// than the shape drawn.
Bounds brightPixels(const Image& im, int threshold = 100) {
    Bounds b;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            Rgba8 p = im.pixel(x, y);
            // Taking the strongest channel lets coloured text count: cyan with no red at all still
            // passes through its blue.
            if (std::max({p.r, p.g, p.b}) < threshold) continue;
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y);
            b.maxY = std::max(b.maxY, y);
            ++b.count;
        }
    return b;
}

// Draws the same string at three alignments in a rectangle spanning x 40 to 280 and y 50 to 150,
// and compares the bounds of the lit pixels with its edges. An edge flagged in the case must be
// close to the text; an axis with no flag must be centred.
TEST_F(RenderGlUi, TextIsDrawnInsideItsRectangleWhereItIsAligned) {
    const UiRect rect{40, 50, 240, 100};
    struct Case {
        UiTextAlignment align;
        bool left, right, top, bottom;  // which edges the text must hug
    } cases[] = {
        {UiTextAlignment::TopLeft, true, false, true, false},
        {UiTextAlignment::MiddleCenter, false, false, false, false},
        {UiTextAlignment::BottomRight, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        UiDrawList ui;
        UiText t;
        t.text = "Élan 42";
        t.rect = rect;
        t.fontSize = 28;
        t.color = Color(1, 0.9f, 0.1f);
        t.align = c.align;
        ui.add(t);
        Image im = drawUi(ui);
        if (c.align == UiTextAlignment::MiddleCenter) {
            // Kept as a picture to look at; picturePath puts it in a temporary folder named after
            // the process.
            ASSERT_TRUE(im.writePng(picturePath("text.png"), nullptr));
        }
        Bounds b = brightPixels(im);
        // The count has to be checked as well: the empty bounds of a blank picture would pass all
        // four containment checks below.
        EXPECT_GT(b.count, 150) << "text pixels";
        EXPECT_GE(b.minX, rect.x);
        EXPECT_LT(b.maxX, rect.x + rect.width);
        EXPECT_GE(b.minY, rect.y);
        EXPECT_LT(b.maxY, rect.y + rect.height);
        float cx = (b.minX + b.maxX) * 0.5f, cy = (b.minY + b.maxY) * 0.5f;
        if (c.left) {
            EXPECT_LT(b.minX - rect.x, 6);
        }
        if (c.right) {
            EXPECT_LT(rect.x + rect.width - b.maxX, 6);
        }
        if (c.top) {
            // The vertical allowance is wider than the 6 pixels at the sides because a line of
            // text keeps some room above its glyphs, and below them for descenders, which this
            // string lacks.
            EXPECT_LT(rect.y + rect.height - b.maxY, 14);
        }
        if (c.bottom) {
            EXPECT_LT(b.minY - rect.y, 14);
        }
        if (!c.left && !c.right) {
            EXPECT_NEAR(cx, rect.x + rect.width / 2, 4);
        }
        if (!c.top && !c.bottom) {
            EXPECT_NEAR(cy, rect.y + rect.height / 2, 6);
        }
    }
}

TEST_F(RenderGlUi, TextTakesItsColourAndWrapsAtTheRectangle) {
    UiDrawList ui;
    UiText t;
    t.text = "one two three four five six";
    t.rect = {20, 20, 120, 160};
    t.fontSize = 20;
    t.color = Color(0, 0.8f, 1);
    t.wrap = true;
    ui.add(t);
    Image im = drawUi(ui);
    Bounds b = brightPixels(im);
    // The rectangle ends at x = 20 + 120 = 140; without wrapping, the words would run on past it.
    EXPECT_LT(b.maxX, 140);
    // One line at size 20 is roughly 20 pixels high, so a lit height above 60 can only come from
    // text broken over several lines.
    EXPECT_GT(b.maxY - b.minY, 3 * 20) << "several lines";
    for (int y = b.minY; y <= b.maxY; ++y)
        for (int x = b.minX; x <= b.maxX; ++x) {
            Rgba8 p = im.pixel(x, y);
            // The bound scales with blue so that it holds on soft glyph edges too: full blue 255
            // allows a red of 65, a black gap between letters allows 2.
            ASSERT_LE(p.r, p.b / 4 + 2) << "no red in cyan text at " << x << "," << y;
        }
}

// Checks each fill twice: by the share of the rectangle that is lit, then by probes near the
// boundary, since the right area could still be lit in the wrong place.
TEST_F(RenderGlUi, FillsCoverTheirShareOfTheImage) {
    struct Case {
        FillMethod method;
        float amount;
    } cases[] = {{FillMethod::Horizontal, 0.25f}, {FillMethod::Horizontal, 0.8f},
                 {FillMethod::Vertical, 0.4f},    {FillMethod::Radial360, 0.125f},
                 {FillMethod::Radial360, 0.5f},   {FillMethod::Radial360, 0.9f},
                 {FillMethod::Radial360, 1.0f},   {FillMethod::Horizontal, 0.0f}};
    const UiRect r{60, 20, 160, 160};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << " " << c.amount);
        UiDrawList ui;
        UiImage im = UiImage::rect(r);
        im.fill = c.method;
        im.fillAmount = c.amount;
        ui.add(im);
        Image pic = drawUi(ui);
        if (c.method == FillMethod::Radial360 && c.amount == 0.5f) {
            ASSERT_TRUE(pic.writePng(picturePath("radial_fill.png"), nullptr));
        }
        Bounds b = brightPixels(pic);
        // The rectangle has 160 * 160 = 25600 pixels, so a quarter fill should light about 6400,
        // and the tolerance of 0.015 allows 384 either way.
        EXPECT_NEAR(b.count / (r.width * r.height), c.amount, 0.015);
        // Probes just either side of where the fill stops.
        auto lit = [&](float fx, float fy) {
            return isBright(
                pic.pixel(static_cast<int>(r.x + fx * r.width), static_cast<int>(r.y + fy * r.height)));
        };
        // An empty fill is left to the area check, as its probe at -0.05 would fall outside the
        // rectangle. For 0.25 the fill ends at x = 100, and the probes read x = 92 and x = 108.
        if (c.method == FillMethod::Horizontal && c.amount > 0) {
            EXPECT_TRUE(lit(c.amount - 0.05f, 0.5f));
            if (c.amount < 1) {
                EXPECT_FALSE(lit(c.amount + 0.05f, 0.5f));
            }
        } else if (c.method == FillMethod::Vertical) {
            EXPECT_TRUE(lit(0.5f, c.amount - 0.05f));
            EXPECT_FALSE(lit(0.5f, c.amount + 0.05f));
        } else if (c.method == FillMethod::Radial360) {
            // Clockwise from the top: the angle theta sits at (sin theta, cos theta) around the centre.
            auto litAt = [&](float turns) {
                // A quarter turn gives sin 1 and cos 0, so the probe sits at (0.85, 0.5), right of
                // the centre. The radius of 0.35 keeps probes inside the rectangle at any angle.
                float a = turns * 2 * 3.14159265f;
                return lit(0.5f + 0.35f * std::sin(a), 0.5f + 0.35f * std::cos(a));
            };
            EXPECT_TRUE(litAt(c.amount - 0.04f));
            // A full circle has no empty side to probe.
            if (c.amount < 1) {
                EXPECT_FALSE(litAt(c.amount + 0.04f));
            }
            EXPECT_FALSE(c.amount < 0.96f && litAt(0.98f)) << "just left of the top stays empty";
        }
    }
}

// Where a fill starts and which way it runs: the lit quadrant of a quarter fill, probed at each quadrant's
// centre (left-bottom, left-top, right-top, right-bottom).
TEST_F(RenderGlUi, FillsStartAtTheirOriginAndRunTheirWay) {
    // Quarter turns move the start of a radial fill clockwise: 0 is the top, 1 the right, 2 the
    // bottom, 3 the left. Starting left and running counter-clockwise, a quarter fill sweeps down
    // to the bottom and so lights the left-bottom quadrant, the first entry of lit.
    struct Case {
        FillMethod method;
        bool reverse;
        int turns;
        float amount;
        std::array<bool, 4> lit;
    } cases[] = {
        {FillMethod::Horizontal, true, 0, 0.5f, {false, false, true, true}},    // from the right
        {FillMethod::Vertical, true, 0, 0.5f, {false, true, true, false}},      // from the top
        {FillMethod::Radial360, false, 0, 0.25f, {false, false, true, false}},  // top, clockwise
        {FillMethod::Radial360, true, 0, 0.25f, {false, true, false, false}},   // top, counter-clockwise
        {FillMethod::Radial360, false, 1, 0.25f, {false, false, false, true}},  // right, clockwise
        {FillMethod::Radial360, false, 2, 0.25f, {true, false, false, false}},  // bottom, clockwise
        {FillMethod::Radial360, true, 3, 0.25f, {true, false, false, false}},   // left, counter-clockwise
    };
    const UiRect r{60, 20, 160, 160};
    // The order must match the lit arrays above. Quadrant centres lie 40 pixels from the nearest
    // possible fill boundary, so soft edges cannot sway the result.
    const float probes[4][2] = {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.method) << " reverse " << c.reverse << " turns " << c.turns);
        UiDrawList ui;
        UiImage im = UiImage::rect(r);
        im.fill = c.method;
        im.fillReverse = c.reverse;
        im.fillQuarterTurns = c.turns;
        im.fillAmount = c.amount;
        ui.add(im);
        Image pic = drawUi(ui);
        for (int q = 0; q < 4; ++q) {
            Rgba8 p = pic.pixel(static_cast<int>(r.x + probes[q][0] * r.width),
                                static_cast<int>(r.y + probes[q][1] * r.height));
            EXPECT_EQ(isBright(p), c.lit[q]) << "quadrant " << q;
        }
    }
}

TEST_F(RenderGlUi, VertexColoursMakeGradients) {
    UiDrawList ui;
    UiImage im = UiImage::rect({0, 0, 320, 200});
    // The first two entries belong to the left corners and the last two to the right ones, so the
    // colour changes only along x.
    im.vertexColors = {Color(1, 0, 0), Color(1, 0, 0), Color(0, 0, 1),
                       Color(0, 0, 1)};  // red left, blue right
    im.color = Color(1, 1, 1, 1);
    ui.add(im);
    Image pic = drawUi(ui);
    Rgba8 left = pic.pixel(2, 100), mid = pic.pixel(160, 100), right = pic.pixel(317, 100);
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.b, 15);
    EXPECT_GT(right.b, 240);
    EXPECT_LT(right.r, 15);
    // Halfway across, both channels are at half of 255. This also pins blending to the stored
    // values: mixing in linear light and encoding to sRGB would give about 188.
    EXPECT_NEAR(mid.r, 128, 6);
    EXPECT_NEAR(mid.b, 128, 6);
}

TEST_F(RenderGlUi, TexturesShowTheirBottomRowAtTheBottom) {
    // Rows go bottom first: red, green along the bottom; blue, white along the top.
    auto tex = Texture::fromRgba(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255},
                                 TextureFilter::Nearest, TextureWrap::Clamp);
    UiDrawList ui;
    UiImage whole = UiImage::rect({10, 10, 100, 100});
    whole.texture = tex;
    ui.add(whole);
    UiImage corner = UiImage::rect({150, 10, 100, 100});
    corner.texture = tex;
    // The uv rectangle is an origin followed by a size, here the upper right quarter of the
    // texture.
    corner.uv = {0.5f, 0.5f, 0.5f, 0.5f};  // the top-right texel only
    ui.add(corner);
    Image pic = drawUi(ui);
    // Texels cover 50 by 50 pixels here, and with nearest filtering the probes, 20 and 80 pixels
    // in from the image's corner, read them unmixed. Exact equality is therefore fair.
    EXPECT_EQ(pic.pixel(30, 30), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(pic.pixel(90, 30), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(pic.pixel(30, 90), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(pic.pixel(90, 90), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(pic.pixel(200, 60), (Rgba8{255, 255, 255, 255}));
}

TEST_F(RenderGlUi, ItemsDrawInListOrderWithAlpha) {
    UiDrawList ui;
    ui.add(UiImage::rect({0, 0, 200, 200}, Color(1, 1, 1)));
    ui.add(UiImage::rect({50, 50, 200, 100}, Color(1, 0, 0)));
    // Half-transparent black halves what lies under it, 255 to about 128. It starts at x = 100, so
    // the probe at x = 70 still sees pure red, while the one at (150, 20) is below the red band
    // and sees dimmed white.
    ui.add(UiImage::rect({100, 0, 200, 200}, Color(0, 0, 0, 0.5f)));
    Image pic = drawUi(ui);
    EXPECT_EQ(pic.pixel(20, 20), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(pic.pixel(70, 100), (Rgba8{255, 0, 0, 255}));
    Rgba8 dimmedRed = pic.pixel(150, 100), dimmedWhite = pic.pixel(150, 20);
    EXPECT_NEAR(dimmedRed.r, 128, 2);
    EXPECT_EQ(dimmedRed.g, 0);
    EXPECT_NEAR(dimmedWhite.g, 128, 2);
    // A rotated image: a diamond made from four corners.
    UiDrawList diamond;
    UiImage d;
    // Corners go round the outline: bottom, left, top, right. The dark probes below are inside the
    // diamond's bounding box but outside its slanted edges, so an image drawn as an upright box
    // would fail.
    d.corners = {Vec2{160, 20}, Vec2{60, 100}, Vec2{160, 180}, Vec2{260, 100}};
    diamond.add(d);
    Image dp = drawUi(diamond);
    EXPECT_TRUE(isBright(dp.pixel(160, 100)));
    EXPECT_FALSE(isBright(dp.pixel(70, 30)));
    EXPECT_FALSE(isBright(dp.pixel(250, 170)));
}

TEST_F(RenderGlUi, RenderedStringsAreCachedAndDroppedWhenUnused) {
    UiDrawList ui;
    UiText t;
    t.text = "Time 0:12.5";
    t.rect = {10, 10, 200, 40};
    ui.add(t);
    // The renderer is shared by the suite, so earlier tests may have left strings in its cache;
    // only the growth is compared.
    size_t before = renderer().cachedTextCount();
    for (int i = 0; i < 3; ++i) drawUi(ui);
    EXPECT_EQ(renderer().cachedTextCount(), before + 1);
    UiDrawList empty;
    FrameParams f = testFrame(32, 32);
    // Frames without any text must age out this string and whatever earlier tests left, hence the
    // comparison with 0 and not with the earlier count. The tiny size keeps 200 frames cheap.
    for (int i = 0; i < 200; ++i) renderer().render(f, {}, empty);
    EXPECT_EQ(renderer().cachedTextCount(), 0u);
}

// A bad font path must not stop the renderer from being created: it shows up in textReady, and the
// text is left out while other items still draw. This renderer is a second one in the suite's
// current context.
TEST_F(RenderGlUi, MissingFontIsReportedByItsPath) {
    GlRendererOptions options;
    options.font = "/nonexistent/fonts/NoSuchSans.ttf";
    std::string error;
    auto r = GlRenderer::create(options, &error);
    ASSERT_NE(r, nullptr) << error;
    EXPECT_FALSE(r->textReady(&error));
    EXPECT_NE(error.find("/nonexistent/fonts/NoSuchSans.ttf"), std::string::npos) << error;
    UiDrawList ui;
    UiText t;
    t.text = "still draws the rest";
    // The text goes in ahead of the image, so giving up on the list at the undrawable item would
    // leave pixel (5, 5) black.
    ui.add(t);
    ui.add(UiImage::rect({0, 0, 10, 10}));
    FrameParams f = testFrame(64, 64);
    f.camera.clearColor = Color::black();
    r->render(f, {}, ui);
    Image im;
    ASSERT_TRUE(r->readPixels(im));
    EXPECT_TRUE(isBright(im.pixel(5, 5)));
    EXPECT_TRUE(renderer().textReady(nullptr)) << "the system font is there";
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// Brightness of the red channel, 0..255.
int red(const Image& im, int x, int y) {
    // The shapes probed with this are drawn in white, so one channel is enough to tell how far a
    // pixel is covered.
    return im.pixel(x, y).r;
}

TEST_F(RenderGlUi, ImagesAreCutToRoundedRectanglesAndEllipsesWithSoftEdgesOnRequest) {
    UiDrawList ui;
    UiImage rounded = UiImage::rect({20, 40, 120, 120});
    rounded.shape = UiShape::RoundedRect;
    rounded.radius = 30;
    ui.add(rounded);
    UiImage ellipse = UiImage::rect({160, 40, 140, 100});
    ellipse.shape = UiShape::Ellipse;
    ui.add(ellipse);
    Image pic = drawUi(ui);
    EXPECT_GT(red(pic, 80, 100), 250) << "inside";
    // The corner's arc is centred at (50, 70) with radius 30, and this pixel is about 39 away from
    // it.
    EXPECT_LT(red(pic, 22, 42), 5) << "the rounded corner is cut away";
    EXPECT_GT(red(pic, 80, 41), 250) << "the straight edge is not";
    EXPECT_GT(red(pic, 22, 100), 250);
    EXPECT_GT(red(pic, 230, 90), 250) << "the ellipse's centre";
    // Measured from the centre (230, 90) with half axes 70 and 50, this point gives 0.92 + 0.88 =
    // 1.8, well over the 1 that marks the outline.
    EXPECT_LT(red(pic, 163, 43), 5) << "its box's corner";
    EXPECT_GT(red(pic, 230, 42), 200) << "its lowest point";
    EXPECT_GT(red(pic, 162, 90), 200) << "its leftmost point";
    EXPECT_LT(red(pic, 300 - 8, 140 - 8), 5);

    UiDrawList soft;
    UiImage glow = UiImage::rect({40, 40, 240, 120});
    glow.softness = 40;
    soft.add(glow);
    Image s = drawUi(soft);
    // The centre is 60 pixels from the nearest edge, more than the softness of 40, so the fade
    // does not reach it.
    EXPECT_GT(red(s, 160, 100), 250) << "deep inside: full";
    // About 2 pixels inside the left edge the picture must be neither dark nor full. A straight
    // ramp rising from nothing at the edge over 40 pixels would give only about 16 here, under the
    // lower bound.
    const int edge = red(s, 42, 100);
    EXPECT_GT(edge, 20) << "the edge fades";
    EXPECT_LT(edge, 230);
}

}  // namespace
}  // namespace engine::render
