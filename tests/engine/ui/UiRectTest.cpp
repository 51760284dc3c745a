/*
 * Checks how UI rectangles in canvas units come out as screen pixels. The tests build small trees
 * of panels and children with the fixture, change anchors, pivots, local scales or the canvas
 * scale, and read screenRect back. One test goes the other way, from a pixel position to the
 * anchored position. No frame is run here, so the results must follow the fields as they stand at
 * the moment of the call.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// Compares within a thousandth of a pixel, since scales such as 1.41421356 leave rounding errors
// that an exact test would trip over.
void expectRect(const ScreenRect& actual, const ScreenRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

}  // namespace

// The expected numbers follow from three steps. The size is the anchor span times the parent's
// size plus sizeDelta, the pivot sits at the anchor point plus the position, and the rectangle
// spreads round the pivot. For the margin case the width is 400 - 20 = 380 and the pivot is at x =
// 300, so the left edge is 300 - 190 = 110.
TEST_F(UiWorld, UiRectScreenRectanglesFollowAnchorsPivotAndScale) {
    // The parent panel covers (100, 50) to (500, 350) on the 800 x 600 screen.
    const struct {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        // The child's own scale works about its pivot. A scale of -1 puts the 30 x 40 child left
        // of and below its pivot at (110, 70), which gives (80, 30) with the width and height
        // still positive.
        float scale, parentScale;
        ScreenRect expected;
    } cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, 1, 1, {250, 175, 100, 50}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, 1, 1, {110, 70, 30, 40}},
        {"top right, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, 1, 1, {440, 290, 50, 50}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -20},
         1,
         1,
         {110, 60, 380, 280}},
        {"stretched across, pivot at the bottom",
         {0, .5f},
         {1, .5f},
         {.5f, 0},
         {0, 5},
         {0, 40},
         1,
         1,
         {100, 205, 400, 40}},
        {"scaled about a corner pivot", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}, 2, 1, {110, 60, 40, 40}},
        {"scaled about a centre pivot",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         0.5f,
         1,
         {275, 187.5f, 50, 25}},
        {"inside a parent scaled by one half",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {30, 40},
         1,
         0.5f,
         {105, 60, 15, 20}},
        {"mirrored about the pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, -1, 1, {80, 30, 30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Object* panel = rectObject("Panel", nullptr, 100, 50, 400, 300);
        // The panel's pivot is its lower left corner, so scaling leaves that corner at (100, 50).
        // At one half, a child at (10, 20) lands at (100 + 5, 50 + 10).
        panel->transform().setLocalScale({c.parentScale, c.parentScale, 1});
        Object* child = world().createObject("Child", panel);
        auto* r = child->addComponent<UiRect>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.size;
        child->transform().setLocalScale({c.scale, c.scale, 1});
        expectRect(r->screenRect(), c.expected);
        // Removes this round's panel so that the next case starts from a new tree.
        world().destroyImmediate(panel);
    }
}

TEST_F(UiWorld, UiRectUnderObjectsWithoutRectanglesUsesTheNearestRectangleAbove) {
    Object* panel = rectObject("Panel", nullptr, 100, 50, 400, 300);
    Object* group = world().createObject("Group", panel);  // no UiRect: passes the panel's space through
    Object* child = rectObject("Child", group, 10, 20, 30, 40);
    // The group adds no offset: 100 + 10 and 50 + 20 give the same corner as a child placed
    // directly in the panel.
    expectRect(child->getComponent<UiRect>()->screenRect(), {110, 70, 30, 40});
    // The root canvas covers the screen whatever its own rectangle says.
    auto* canvasRect = canvas->addComponent<UiRect>();
    // A size far from 800 x 600, so a canvas that used its own rectangle would show up.
    canvasRect->sizeDelta = {5, 5};
    expectRect(canvasRect->screenRect(), {0, 0, 800, 600});
}

TEST_F(UiWorld, CanvasScaleTurnsCanvasUnitsIntoPixels) {
    const struct {
        Vec2 reference;
        // A match of 0 follows the width and 1 the height. For the reference 400 x 600 the ratios
        // are 2 and 1, and halfway in log space is 2 to the power 0.5, about 1.414, where a plain
        // average would give 1.5.
        float match, scaleFactor, expectedScale;
    } cases[] = {
        {{0, 0}, 0, 1.5f, 1.5f},             // no reference: the scale factor
        {{400, 300}, 0, 1, 2},               // twice the reference on both axes
        {{400, 600}, 0, 1, 2},               // matched on the width
        {{400, 600}, 1, 1, 1},               // matched on the height
        {{400, 600}, 0.5f, 1, 1.41421356f},  // halfway, in log space
    };
    auto* c = canvas->getComponent<Canvas>();
    Object* child = rectObject("Child", nullptr, 10, 10, 20, 20);
    for (const auto& k : cases) {
        c->referenceResolution = k.reference;
        c->matchWidthOrHeight = k.match;
        c->scaleFactor = k.scaleFactor;
        EXPECT_NEAR(c->scale(), k.expectedScale, 1e-5f);
        const float s = k.expectedScale;
        // Position and size both grow with the canvas scale: at 2 the child covers (20, 20) with a
        // size of 40 x 40.
        expectRect(child->getComponent<UiRect>()->screenRect(), {10 * s, 10 * s, 20 * s, 20 * s});
    }
}

TEST_F(UiWorld, SettingThePivotsScreenPositionMovesTheAnchoredPosition) {
    canvas->getComponent<Canvas>()->scaleFactor = 2;
    Object* panel = rectObject("Panel", nullptr, 50, 25, 200, 150);
    panel->transform().setLocalScale({0.5f, 0.5f, 1});
    // The knob keeps its default anchors and pivot, which the checks below show to be centred:
    // half of the 200 x 150 pixel panel from (100, 50) is (200, 125).
    auto* r = world().createObject("Knob", panel)->addComponent<UiRect>();
    r->sizeDelta = {20, 20};
    // The panel spans (100, 50) to (500, 350) in layout pixels, halved about its corner at (100, 50).
    EXPECT_EQ(r->pivotScreenPosition(), Vec2(200, 125));
    r->setPivotScreenPosition({210, 135});
    EXPECT_EQ(r->pivotScreenPosition(), Vec2(210, 135));
    // One unit here is 2 x 0.5 = 1 pixel, so a move of 10 pixels on both axes is stored as 10
    // units.
    EXPECT_EQ(r->anchoredPosition, Vec2(10, 10))
        << "a unit is 2 pixels at canvas scale 2, halved by the panel";
    EXPECT_EQ(r->screenRect().center(), Vec2(210, 135));
}
