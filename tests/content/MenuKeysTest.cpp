// The keyboard drives the menus as a pad does: the arrows move the focus by the nearest-button rule, Tab
// steps through the buttons in reading order, Return and Space press; in a level Escape, P and a pad's
// Start pause and resume, and the arrows ride instead of moving a focus.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "tests/content/MenuWalk.h"

namespace {

class MenuKeys : public menu_walk::MenuWalk {
  protected:
    engine::EventSystem& ui() { return systems->events(); }
    std::string focused() { return ui().focused() ? ui().focused()->name() : "none"; }
    // Takes the focus to the named button with the arrows and presses it with the given key.
    void choose(const std::string& name, engine::Key press) {
        SCOPED_TRACE("to " + name);
        engine::Object* target = active(name);
        ASSERT_TRUE(target) << "no active " << name;
        if (!ui().focused()) tapKey(engine::Key::DownArrow);
        ASSERT_NE(focused(), "none") << "an arrow shows the focus";
        for (engine::Vec2 d : menu_walk::focusRoute(ui(), target))
            tapKey(d.y > 0   ? engine::Key::UpArrow
                   : d.y < 0 ? engine::Key::DownArrow
                   : d.x < 0 ? engine::Key::LeftArrow
                             : engine::Key::RightArrow);
        ASSERT_EQ(focused(), name);
        key(press);
    }
    void escape() { key(engine::Key::Escape); }
    void p() { key(engine::Key::P); }
    void start() { pad(engine::PadButton::Start); }
    bool paused() { return sees("PauseCardBody") && world().time().timeScale == 0; }
    bool riding() { return sees("ClockPanel") && !sees("PauseCardBody") && world().time().timeScale == 1; }
};

TEST_F(MenuKeys, ReturnAndSpaceTakeTheMenusToALevelWhereEscapePAndStartPauseAndResume) {
    open("MainMenu");
    EXPECT_EQ(focused(), "none") << "the menus start without a focus";
    choose("Play", engine::Key::Return);
    EXPECT_TRUE(sees("RiderHeader"));
    choose("Select", engine::Key::Space);
    EXPECT_TRUE(sees("WorldsHeader"));
    choose("Airport", engine::Key::Return);
    choose("AirportLevel_1", engine::Key::Space);
    EXPECT_TRUE(sees("ControlHeader"));
    choose("TouchMode", engine::Key::Return);
    ASSERT_TRUE(waitForScene("AirportLevel1"));
    settle();
    EXPECT_EQ(focused(), "none");
    key(engine::Key::Space);
    key(engine::Key::Space);
    ASSERT_TRUE(riding()) << "the tutorial's two taps start the ride";

    // While riding, the arrows are the bike's: no focus shows.
    key(engine::Key::DownArrow);
    EXPECT_EQ(focused(), "none");
    struct PauseKey {
        const char* name;
        std::function<void()> press;
    };
    const PauseKey keys[] = {
        {"Escape", [this] { escape(); }}, {"P", [this] { p(); }}, {"pad Start", [this] { start(); }}};
    for (const PauseKey& k : keys) {
        SCOPED_TRACE(k.name);
        k.press();
        EXPECT_TRUE(paused()) << "pauses";
        k.press();
        EXPECT_TRUE(riding()) << "resumes";
    }
    // On the pause card the arrows move the focus again, and Return presses.
    escape();
    ASSERT_TRUE(paused());
    choose("Resume", engine::Key::Return);
    EXPECT_TRUE(riding());
}

TEST_F(MenuKeys, TabVisitsEveryButtonOnScreenOnceInReadingOrderThenStartsOver) {
    open("MainMenu");
    std::vector<std::string> order;
    for (engine::Object* o : engine::UiVisibility::visible(world()))
        if (ui().focusable(*o)) order.push_back(o->name());
    ASSERT_GE(order.size(), 5u);
    std::vector<std::string> tabbed;
    for (size_t i = 0; i < order.size(); ++i) {
        tapKey(engine::Key::Tab);
        tabbed.push_back(focused());
    }
    EXPECT_EQ(std::set<std::string>(tabbed.begin(), tabbed.end()),
              std::set<std::string>(order.begin(), order.end()))
        << "each button once";
    EXPECT_EQ(tabbed.front(), "Play") << "the top-left button first";
    tapKey(engine::Key::Tab);
    EXPECT_EQ(focused(), tabbed.front()) << "after the last, the first again";
}

}  // namespace
