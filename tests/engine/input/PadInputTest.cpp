// Game controllers as the Input sees them: every pad together, one edge a frame, B as the back key, an
// unplugged pad letting go, and SDL's controller events.
#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Pad.h"
#include "tests/engine/input/InputFrames.h"

using namespace engine;

namespace {

// The base class's edges() is kept in scope, as the overload for pad buttons would hide it. A is
// an int because padButton takes a button number, not the enum.
class PadFrames : public InputFixture {
  protected:
    using InputFixture::edges;
    std::string edges(PadButton b) const {
        return edges(in.getPadButtonDown(b), in.getPadButton(b), in.getPadButtonUp(b));
    }
    static constexpr int A = static_cast<int>(PadButton::A);
};

SDL_Event controllerButton(Uint32 type, int pad, int button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// value is a raw stick or trigger reading and has to fit 16 signed bits, -32768 to 32767.
SDL_Event controllerAxis(int pad, int axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}

}  // namespace

// A counts as held while at least one pad holds it, and an edge comes only when that changes. The
// second pad's press and the first pad's release change nothing, so both rows give "h".
TEST_F(PadFrames, AButtonHeldByAnyPadIsHeldAndGetsOneEdgeAFrame) {
    // Per frame: what pads 1 and 2 do with A before it, then A's edges.
    const struct {
        const char* feed;
        const char* a;
    } frames[] = {{"1down", "dh"},     {"2down", "h"},  // a second pad on a held button makes no new press
                  {"1up", "h"},                         // nor does one of the two letting go
                  {"2up", "u"},        {"", ""},
                  {"1down 1up", "dh"},  // a tap within one frame: the release waits a frame
                  {"", "u"},           {"", ""}};
    int n = 0;
    for (const auto& f : frames) {
        std::string feed = f.feed;
        for (size_t at = 0; at < feed.size();) {
            size_t end = feed.find(' ', at);
            if (end == std::string::npos) end = feed.size();
            const std::string word = feed.substr(at, end - at);
            // The first character is the pad number, so a row can name only pads 0 to 9. What
            // follows is a press if it reads "down" and otherwise a release.
            in.padButton(word[0] - '0', A, word.substr(1) == "down");
            at = end + 1;
        }
        frame();
        EXPECT_EQ(edges(PadButton::A), f.a) << "frame " << n << " after '" << f.feed << "'";
        EXPECT_EQ(edges(PadButton::X), "") << "frame " << n;
        ++n;
    }
}

TEST_F(PadFrames, BIsTheBackKey) {
    // One press shows up twice in the same frame, as the pad's B and as Escape, so code that
    // listens only for Escape reacts to a pad as well.
    in.padButton(Input::kScriptPad, static_cast<int>(PadButton::B), true);
    frame();
    EXPECT_TRUE(in.getKeyDown(Key::Escape));
    EXPECT_TRUE(in.getPadButtonDown(PadButton::B));
    in.padButton(Input::kScriptPad, static_cast<int>(PadButton::B), false);
    frame();
    EXPECT_TRUE(in.getKeyUp(Key::Escape));
}

TEST_F(PadFrames, TheStrongestReadingOfAnAxisWinsAndAnUnpluggedPadLetsGo) {
    // Readings are compared by size without the sign, and the winner keeps its sign: -0.8 beats
    // 0.3. A sum would give -0.5 and a plain maximum 0.3.
    in.padAxis(1, static_cast<int>(PadAxis::LeftX), 0.3f);
    in.padAxis(2, static_cast<int>(PadAxis::LeftX), -0.8f);
    in.padAxis(1, static_cast<int>(PadAxis::RightTrigger), 5.0f);  // past the travel: clamped
    in.padButton(2, static_cast<int>(PadButton::B), true);
    in.padButton(2, static_cast<int>(PadButton::DpadUp), true);
    frame();
    EXPECT_FLOAT_EQ(in.getPadAxis(PadAxis::LeftX), -0.8f);
    EXPECT_FLOAT_EQ(in.getPadAxis(PadAxis::RightTrigger), 1.0f);
    EXPECT_TRUE(in.getKey(Key::Escape));

    // Removal drops what pad 2 held: its buttons go up and its axis reading disappears, which
    // leaves pad 1's 0.3 as the strongest.
    in.padRemoved(2);
    frame();
    EXPECT_FLOAT_EQ(in.getPadAxis(PadAxis::LeftX), 0.3f) << "the pad left: the other one's reading";
    EXPECT_EQ(edges(PadButton::DpadUp), "u");
    EXPECT_TRUE(in.getKeyUp(Key::Escape)) << "the unplugged pad's B let go of the back key";
    in.padRemoved(7);  // never seen: nothing happens
    frame();
    EXPECT_FLOAT_EQ(in.getPadAxis(PadAxis::LeftX), 0.3f);
}

TEST_F(PadFrames, SdlControllerEventsFeedThePadsAndFocusLossLetsGo) {
    in.feedSdlEvent(controllerButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_DPAD_LEFT), 600);
    // The negative range is one step longer than the positive one, yet both ends have to come out
    // as exactly 1 and -1.
    in.feedSdlEvent(controllerAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 600);
    in.feedSdlEvent(controllerAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768), 600);
    frame();
    EXPECT_EQ(edges(PadButton::DpadLeft), "dh");
    EXPECT_FLOAT_EQ(in.getPadAxis(PadAxis::RightTrigger), 1.0f);
    EXPECT_FLOAT_EQ(in.getPadAxis(PadAxis::LeftY), -1.0f);

    // While another window has focus the pads report nothing: what they held is let go.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No button-up or centred axis is fed, so both resets checked below come from the focus event
    // alone.
    in.feedSdlEvent(focus, 600);
    frame();
    EXPECT_EQ(edges(PadButton::DpadLeft), "u");
    EXPECT_FLOAT_EQ(in.getPadAxis(PadAxis::RightTrigger), 0.0f);

    in.feedSdlEvent(controllerButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_A), 600);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 3;
    // Removal acts as a release here. The press has used this frame's edge, so A goes up a frame
    // later, although the pad is already gone.
    in.feedSdlEvent(removed, 600);
    frame();
    EXPECT_EQ(edges(PadButton::A), "dh") << "pressed, then unplugged in the same frame";
    frame();
    EXPECT_EQ(edges(PadButton::A), "u");
}

TEST(PadNames, SdlNamesRoundTripAndOthersAreRefused) {
    for (int b = 0; b < static_cast<int>(kPadButtonCount); ++b) {
        ASSERT_NE(padButtonName(b), nullptr) << b;
        EXPECT_EQ(padButtonFromName(padButtonName(b)), b) << padButtonName(b);
    }
    for (int a = 0; a < static_cast<int>(kPadAxisCount); ++a)
        EXPECT_EQ(padAxisFromName(padAxisName(a)), a) << padAxisName(a);
    EXPECT_EQ(padButtonFromName("dpup"), static_cast<int>(PadButton::DpadUp));
    EXPECT_EQ(padAxisFromName("righttrigger"), static_cast<int>(PadAxis::RightTrigger));
    EXPECT_EQ(padAxisFromName("triggerright"), static_cast<int>(PadAxis::RightTrigger));
    // Names must match exactly and in lower case, a sign in front is not stripped, and buttons and
    // axes are looked up apart: leftx is no button and a is no axis.
    for (const char* bad : {"A", "+a", "", "leftx", "dpad_up"}) EXPECT_FALSE(padButtonFromName(bad)) << bad;
    for (const char* bad : {"LeftX", "-leftx", "a", ""}) EXPECT_FALSE(padAxisFromName(bad)) << bad;
    // Readings are divided by 32767, which would take -32768 slightly past -1, so the result is
    // limited there. 16384 gives about 0.50002.
    EXPECT_FLOAT_EQ(padAxisValue(-32768), -1.0f);
    EXPECT_FLOAT_EQ(padAxisValue(16384), 16384.0f / 32767.0f);
}
