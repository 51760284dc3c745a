#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "tests/engine/input/InputFrames.h"

using namespace engine;

namespace {

class InputFrames : public InputFixture {
  protected:
    using InputFixture::edges;
    // The using-declaration above keeps the base class's edges() visible. Without it this overload
    // would hide it and the three-flag calls here would not compile.
    std::string edges(Key k) const { return edges(in.getKeyDown(k), in.getKey(k), in.getKeyUp(k)); }
    std::string pointerEdges() const { return edges(in.pointerDown(), in.pointerHeld(), in.pointerUp()); }
};

// The event starts zeroed, so its device id is 0 and it counts as a real mouse until a test
// changes the id.
SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// x and y are fractions of the window from 0 to 1, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

}  // namespace

TEST_F(InputFrames, KeyEdgesFollowTheFramesOfPressAndRelease) {
    // Per frame: what is fed before it, then the expected edges of W and of an untouched key.
    const struct {
        const char* feed;
        const char* w;
    } frames[] = {{"", ""},
                  {"press", "dh"},
                  {"", "h"},
                  {"", "h"},
                  {"release", "u"},
                  {"", ""},
                  // A press and release inside one frame: the release is applied the next frame.
                  {"press release", "dh"},
                  {"", "u"},
                  {"", ""},
                  // Released and pressed again within one frame while held: up now, down next frame.
                  {"press", "dh"},
                  {"release press", "u"},
                  {"", "dh"},
                  {"release", "u"}};
    int n = 0;
    for (const auto& f : frames) {
        std::string feed = f.feed;
        // For "press release" the words start at 0 and 6; the last one runs to the end, 13, and at
        // becomes 14, which ends the loop. An empty feed makes no call.
        for (size_t at = 0; at < feed.size();) {
            size_t end = feed.find(' ', at);
            if (end == std::string::npos) end = feed.size();
            std::string word = feed.substr(at, end - at);
            word == "press" ? in.pressKey("W") : in.releaseKey("W");
            at = end + 1;
        }
        frame();
        EXPECT_EQ(edges(Key::W), f.w) << "frame " << n << " after '" << f.feed << "'";
        EXPECT_EQ(edges(Key::S), "") << "frame " << n;
        ++n;
    }
}

// The wait belongs to one key, not to the whole queue: LeftArrow is fed after Space's waiting
// release and still goes down in the first frame.
TEST_F(InputFrames, EachKeyKeepsItsOwnEdgesWhenOneKeyWaits) {
    in.pressKey(Key::Space);
    in.releaseKey(Key::Space);
    in.pressKey(Key::LeftArrow);
    frame();
    EXPECT_EQ(edges(Key::Space), "dh");
    EXPECT_EQ(edges(Key::LeftArrow), "dh") << "a waiting release of Space must not hold back another key";
    frame();
    EXPECT_EQ(edges(Key::Space), "u");
    EXPECT_EQ(edges(Key::LeftArrow), "h");
}

// A backlog far longer than the frames (a script's many key changes at one moment) drains one edge a frame
// per key, in order, with the pointer and other keys unhindered and a release of all counted after it.
TEST_F(InputFrames, ALongBacklogDrainsInOrderOneEdgeAFrame) {
    constexpr int kPresses = 3000;
    for (int i = 0; i < kPresses; ++i) {
        in.pressKey(Key::A);
        in.releaseKey(Key::A);
    }
    in.pressKey(Key::D);
    in.pointerDownAt(5, 5);
    in.pointerUpAt(5, 5);
    frame();
    EXPECT_EQ(edges(Key::A), "dh");
    EXPECT_EQ(edges(Key::D), "dh");
    EXPECT_TRUE(in.pointerDown()) << "the pointer does not wait behind the keys";
    in.releaseAll();
    std::string seen = edges(Key::A);
    for (int n = 1; n < 2 * kPresses + 2; ++n) {
        frame();
        seen += edges(Key::A);
    }
    std::string expected;
    for (int i = 0; i < kPresses; ++i) expected += "dhu";
    EXPECT_EQ(seen, expected) << "a press and a release a frame, none lost or swapped";
    EXPECT_EQ(edges(Key::D), "");
}

TEST_F(InputFrames, SdlKeysMapToGameKeysAndRepeatsAreIgnored) {
    in.feedSdlEvent(key(SDL_KEYDOWN, SDLK_LEFT), 600);
    in.feedSdlEvent(key(SDL_KEYDOWN, SDLK_AC_BACK), 600);
    in.feedSdlEvent(key(SDL_KEYDOWN, SDLK_g), 600);
    frame();
    EXPECT_TRUE(in.getKeyDown("LeftArrow"));
    EXPECT_TRUE(in.getKeyDown(Key::Escape)) << "the device back key is Escape";
    EXPECT_TRUE(in.getKeyDown("G"));
    in.feedSdlEvent(key(SDL_KEYDOWN, SDLK_LEFT, true), 600);
    in.feedSdlEvent(key(SDL_KEYUP, SDLK_g), 600);
    frame();
    EXPECT_EQ(edges(Key::LeftArrow), "h") << "auto-repeat is not a new press";
    EXPECT_EQ(edges(Key::G), "u");
}

TEST(InputKeys, NamesRoundTripAndUnknownNamesAreRejected) {
    for (size_t i = 1; i < kKeyCount; ++i) {
        Key k = static_cast<Key>(i);
        auto back = keyFromName(keyName(k));
        // An assert, because the next check reads the optional, which must not be done when it is
        // empty.
        ASSERT_TRUE(back.has_value()) << keyName(k);
        EXPECT_EQ(*back, k) << keyName(k);
    }
    EXPECT_EQ(keyFromName("space"), Key::Space);
    EXPECT_EQ(keyFromName("7"), Key::Digit7);
    EXPECT_FALSE(keyFromName("None").has_value());
    EXPECT_FALSE(keyFromName("Left").has_value());
    EXPECT_FALSE(keyFromName("").has_value());

    Input in;
    log::Capture capture;
    EXPECT_FALSE(in.pressKey("Banana"));
    EXPECT_TRUE(capture.contains("Banana"));
}

// At 3 units a second a frame of 1/60 s adds 0.05. Ten frames give 0.5; fifteen more would give
// 1.25, but the value stops at 1. getAxisRaw shows the target without the ramp.
TEST_F(InputFrames, HorizontalAxisRampsAtThreeUnitsASecondAndSnapsOnReversal) {
    auto axis = [&] { return in.getAxis("Horizontal"); };
    in.pressKey("D");
    frame();
    EXPECT_NEAR(axis(), 0.05f, 1e-5f);
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
    engine.run(9, 1 / 60.);
    EXPECT_NEAR(axis(), 0.5f, 1e-4f);
    engine.run(15, 1 / 60.);
    EXPECT_EQ(axis(), 1.0f) << "the axis stops at its target";

    // Reversing: the value jumps to 0, then ramps toward -1.
    in.releaseKey("D");
    // D and the left arrow drive the same axis but are different keys, so release and press land
    // in one frame and the axis goes from 1 through 0 to -0.05.
    in.pressKey("LeftArrow");
    frame();
    EXPECT_NEAR(axis(), -0.05f, 1e-5f);
    EXPECT_EQ(in.getAxisRaw("Horizontal"), -1.0f);

    // Both directions held cancel out; the value returns toward 0 at the same rate.
    engine.run(5, 1 / 60.);
    EXPECT_NEAR(axis(), -0.3f, 1e-4f);
    in.pressKey("RightArrow");
    frame();
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(axis(), -0.25f, 1e-4f);

    // With only Left held again the value ramps on toward -1, on real time, so also while paused.
    engine.world().time().timeScale = 0;
    // The value is already on the negative side, so it does not jump: -0.25 less four times 0.05
    // is -0.45. Scaled time would have left it at -0.25.
    in.releaseKey("RightArrow");
    engine.run(4, 1 / 60.);
    EXPECT_NEAR(axis(), -0.45f, 1e-4f);
}

TEST_F(InputFrames, UnknownAxisReadsZeroWithOneWarning) {
    // Both calls share one warning for a name, so an axis read again and again does not fill the
    // log.
    log::Capture capture;
    EXPECT_EQ(in.getAxis("Throttle"), 0.0f);
    EXPECT_EQ(in.getAxisRaw("Throttle"), 0.0f);
    EXPECT_EQ(capture.count("Throttle"), 1);
}

// Rows run from 0 to 599, so y becomes height - 1 - y: row 0 gives 599 and row 100 gives 499.
TEST_F(InputFrames, MousePositionsTurnYUpFromSdlWindowRows) {
    const int height = 600;
    const struct {
        int x, y;
        Vec2 expected;
    } cases[] = {{0, 0, {0, 599}}, {10, 599, {10, 0}}, {320, 100, {320, 499}}};
    for (const auto& c : cases) {
        in.feedSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), height);
        frame();
        EXPECT_EQ(in.pointerPosition(), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(in.pointerPressPosition(), c.expected);
        in.feedSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, c.x, c.y), height);
        frame();
    }
    SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_Event synthetic = mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    // SDL also reports touches as mouse events under this id. Taking those besides the finger
    // events would count a touch twice.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    in.feedSdlEvent(right, height);
    in.feedSdlEvent(synthetic, height);
    frame();
    EXPECT_EQ(pointerEdges(), "") << "only the left button and real mice are the pointer";
}

TEST_F(InputFrames, PointerTapInOneFrameGivesDownThenUpAndTracksDelta) {
    in.pointerMoveTo(100, 100);
    frame();
    in.pointerDownAt(120, 90);
    in.pointerMoveTo(150, 90);
    // The press has used this frame's edge, so the release waits, and the move after it waits too,
    // which keeps the order. The touch counts until the release is applied.
    in.pointerUpAt(160, 95);
    in.pointerMoveTo(170, 95);
    frame();
    EXPECT_EQ(pointerEdges(), "dh");
    EXPECT_EQ(in.pointerPressPosition(), Vec2(120, 90));
    EXPECT_EQ(in.pointerPosition(), Vec2(150, 90)) << "moves before the waiting release apply now";
    EXPECT_EQ(in.pointerDelta(), Vec2(50, -10));
    EXPECT_EQ(in.touchCount(), 1);
    frame();
    EXPECT_EQ(pointerEdges(), "u");
    EXPECT_EQ(in.pointerReleasePosition(), Vec2(160, 95));
    EXPECT_EQ(in.pointerPosition(), Vec2(170, 95));
    EXPECT_EQ(in.touchCount(), 0);
    frame();
    EXPECT_EQ(pointerEdges(), "");
    EXPECT_EQ(in.pointerDelta(), Vec2(0, 0));
}

// Positions scale by size - 1 and y is flipped: 0.5 * 1080 = 540 and (1 - 0.25) * 600 = 450. The
// pointer id is 0, not SDL's 9001.
TEST_F(InputFrames, FingersConvertNormalisedPositionsAndTheFirstOneIsPrimary) {
    const int w = 1081, h = 601;  // so the normalised steps land on whole pixels
    in.feedSdlEvent(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), w, h);
    frame();
    EXPECT_EQ(pointerEdges(), "dh");
    EXPECT_EQ(in.pointerPosition(), Vec2(540, 450));
    EXPECT_EQ(in.pointerId(), 0);
    in.feedSdlEvent(finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f), w, h);
    in.feedSdlEvent(finger(SDL_FINGERMOTION, 77, 0.2f, 0.2f), w, h);
    in.feedSdlEvent(finger(SDL_FINGERMOTION, 9001, 1.0f, 0.0f), w, h);
    frame();
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_EQ(pointerEdges(), "h");
    EXPECT_EQ(in.pointerPosition(), Vec2(1080, 600)) << "only the primary finger moves the pointer";
    in.feedSdlEvent(finger(SDL_FINGERUP, 77, 0.2f, 0.2f), w, h);
    frame();
    EXPECT_EQ(pointerEdges(), "h") << "lifting the second finger is no pointer release";
    EXPECT_EQ(in.touchCount(), 1);
    // The feed below passes only a height, so Screen is given the matching size for that call. Its
    // size is shared state, so the old one is put back at once.
    const int savedW = Screen::width(), savedH = Screen::height();
    Screen::setSize(w, h);
    in.feedSdlEvent(finger(SDL_FINGERUP, 9001, 0.0f, 1.0f), h);
    Screen::setSize(savedW, savedH);
    frame();
    EXPECT_EQ(pointerEdges(), "u");
    EXPECT_EQ(in.pointerReleasePosition(), Vec2(0, 0));
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputFrames, LosingFocusReleasesHeldKeysAndThePointer) {
    in.pressKey("A");
    in.pointerDownAt(5, 5);
    frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up or button-up is fed. Once focus is gone they may never arrive, so the loss itself
    // has to let go of what is held.
    in.feedSdlEvent(focus, 600);
    frame();
    EXPECT_EQ(edges(Key::A), "u");
    EXPECT_EQ(pointerEdges(), "u");
}

TEST_F(InputFrames, AccelerometerIsZeroUntilSet) {
    EXPECT_EQ(in.acceleration(), Vec3(0, 0, 0));
    in.setAcceleration({0.1f, -1, 0});
    frame();
    EXPECT_EQ(in.acceleration(), Vec3(0.1f, -1, 0));
}
