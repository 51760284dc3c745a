/*
 * Tests the on-screen joystick and the page where the player picks a control mode. The joystick
 * tests build a knob on a canvas, hand it drag and release events directly, and compare the knob's
 * place on the screen with the axis it publishes. That axis is static, shared by all joysticks, so
 * a release has to bring it back to zero. The mode test works through the menu fixture instead: it
 * releases named buttons and reads the stored preference, the panels and the menu state.
 */
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"
#include "game/controls/ControllerSelection.h"
#include "game/controls/JoystickController.h"
#include "game/core/PrefKeys.h"
#include "tests/game/menus/MenuFixture.h"

using game::AxisOption;
using game::JoystickController;

namespace {

class Joystick : public menus_test::MenuFixture {
  protected:
    JoystickController* make(AxisOption axes) {
        engine::Screen::setSize(1080, 720);
        auto* canvas = world().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto* knob = world().createObject("Knob", canvas);
        // The knob stays inactive until axesToUse is set, so the joystick does not become active
        // with the wrong axes.
        knob->setActive(false);
        knob->addComponent<engine::UiRect>()->anchoredPosition = {-200, -100};
        auto* j = knob->addComponent<JoystickController>();
        j->axesToUse = axes;
        knob->setActive(true);
        // The joystick needs this first frame before a test reads its range or its rest position.
        frame();
        return j;
    }
    static void drag(JoystickController* j, float dx, float dy) {
        engine::PointerEvent e;
        // The pointer is placed relative to the rest position, so dx and dy are the wanted knob
        // offset before it is clamped and cut to whole pixels.
        e.position = {j->restPosition().x + dx, j->restPosition().y + dy};
        j->onDrag(e);
    }
    static engine::Vec2 knobAt(JoystickController* j) {
        return j->object()->getComponent<engine::UiRect>()->pivotScreenPosition();
    }
};

}  // namespace

TEST_F(Joystick, TheKnobFollowsADragInWholePixelsWithinItsSquareAndReturnsOnRelease) {
    // The range is an eighth of the width, 1080 / 8 = 135. A drag of 300 stops at 135 and gives 1,
    // while 40 gives 40 / 135 = 0.2963. Fractions are cut towards zero: 10.9 becomes 10 and -10.9
    // becomes -10. Both axes are clamped on their own, so a corner reaches -135 and 135 together.
    struct Case {
        AxisOption axes;
        float dx, dy;
        float knobDx, knobDy;  // where the knob goes, from rest
        float ax, ay;
    };
    // 1080 pixels wide: the knob travels 135 pixels each way.
    const Case cases[] = {{AxisOption::Both, 300, 40, 135, 40, 1, 0.2963f},
                          {AxisOption::Both, 10.9f, -10.9f, 10, -10, 10 / 135.f, -10 / 135.f},
                          {AxisOption::Both, -500, 500, -135, 135, -1, 1},
                          {AxisOption::OnlyHorizontal, 20, 90, 20, 0, 20 / 135.f, 0},
                          {AxisOption::OnlyVertical, 20, 90, 0, 90, 0, 90 / 135.f}};
    for (const Case& c : cases) {
        world().clearScene();
        JoystickController* j = make(c.axes);
        EXPECT_EQ(j->MovementRange, 135);
        const engine::Vec2 rest = knobAt(j);
        drag(j, c.dx, c.dy);
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        EXPECT_NEAR(knobAt(j).x - rest.x, c.knobDx, 1e-3);
        EXPECT_NEAR(knobAt(j).y - rest.y, c.knobDy, 1e-3);
        EXPECT_NEAR(JoystickController::axis.x, c.ax, 1e-4);
        EXPECT_NEAR(JoystickController::axis.y, c.ay, 1e-4);
        EXPECT_EQ(j->displayAxis, JoystickController::axis);
        j->onPointerUp({});
        EXPECT_EQ(knobAt(j), rest);
        EXPECT_EQ(JoystickController::axis, (engine::Vec2{0, 0}));
    }
}

TEST_F(Joystick, AKnobOnAPanelThatSlidKeepsItsRestWhereThePanelIsNow) {
    engine::Screen::setSize(1280, 720);
    auto* canvas = world().createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    auto* panelObj = world().createObject("Panel", canvas);
    auto* panelRect = panelObj->addComponent<engine::UiRect>();
    panelRect->sizeDelta = {400, 400};
    auto* knob = world().createObject("Knob", panelObj);
    knob->addComponent<engine::UiRect>()->anchoredPosition = {-50, 0};
    auto* j = knob->addComponent<JoystickController>();
    frame();
    const engine::Vec2 firstRest = knobAt(j);
    panelRect->anchoredPosition.x += 300;  // the panel slides in after the knob's first frame
    engine::PointerEvent e;
    // The pointer is 50 px right of where the rest is after the slide. At 1280 wide the range is
    // 160, so the axis is 50 / 160 = 0.3125. A rest remembered from the first frame would see 350
    // px, clamp it to 160 and give 1.
    e.position = {firstRest.x + 300 + 50, firstRest.y};
    j->onDrag(e);
    EXPECT_NEAR(knobAt(j).x, firstRest.x + 350, 1e-3);
    EXPECT_NEAR(JoystickController::axis.x, 50 / 160.f, 1e-4);
    j->onPointerUp({});
    EXPECT_NEAR(knobAt(j).x, firstRest.x + 300, 1e-3);
}

TEST_F(Joystick, AControlModeIsStoredAndHandsOverToTheLoadingView) {
    auto* page = world().createObject("ControllerSelectionPanel")->addComponent<game::ControllerSelection>();
    auto* loading = panel("LoadingPanel", false);
    page->LoadingScreen = loading;
    frame();
    // The wrong case matches no mode: nothing is stored, and the default of -1 comes back.
    release("tiltmode");
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(engine::prefs().getInt(game::PrefKeys::Controller, -1), -1);
    release("TiltMode");
    EXPECT_EQ(engine::prefs().getInt(game::PrefKeys::Controller, -1), 0);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(groups.take(), std::vector<std::string>{"ControllerSelection"});
    EXPECT_EQ(game::Menus::currentMenu, game::MenuStates::loading);
    EXPECT_EQ(game::Menus::previousMenu, game::MenuStates::LevelSelection);
    release("TouchMode");
    EXPECT_EQ(engine::prefs().getInt(game::PrefKeys::Controller, -1), 1);
    // take() also empties the record, so this list holds just what the second release caused.
    EXPECT_EQ(groups.take(), (std::vector<std::string>{"Loading", "ControllerSelection"}));
}
