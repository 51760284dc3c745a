#include "game/menus/MainMenu.h"
#include "game/menus/MenuBackButton.h"
#include "tests/game/menus/MenuFixture.h"

using game::Menus;
using game::MenuStates;

namespace {

// One step back: the pair of states before it, the groups it raises in that order, and the pair
// after it.
struct BackCase {
    MenuStates current, previous;
    std::vector<std::string> groups;
    MenuStates nextCurrent, nextPrevious;
};

using S = MenuStates;
// Every back that reaches a page sets the state of that page, so the next back steps on from there.
const BackCase kBackCases[] = {
    {S::mainMenu, S::mainMenu, {"MainMenu"}, S::Exit, S::mainMenu},
    {S::PlaySelections, S::mainMenu, {"MainMenu", "PlayerSelection"}, S::mainMenu, S::mainMenu},
    {S::loading, S::LevelSelection, {}, S::loading, S::LevelSelection},
    {S::Exit, S::mainMenu, {"MainMenu", "ExitMenu"}, S::mainMenu, S::mainMenu},
    {S::LevelSelection,
     S::PlaySelections,
     {"TotalCurrency", "PlayerSelection", "LevelSelection"},
     S::PlaySelections,
     S::PlaySelections},
    {S::LevelSelection, S::mainMenu, {"TotalCurrency"}, S::PlaySelections, S::mainMenu},
    {S::ControllerSelection,
     S::Airport,
     {"ControllerSelection", "AirportMenu", "JungleMenu", "WaterLevelMenu"},
     S::Airport,
     S::LevelSelection},
    {S::StoreSelection, S::mainMenu, {"MainMenu", "Store"}, S::mainMenu, S::mainMenu},
    {S::CreditMenu, S::mainMenu, {"MainMenu", "CreditMenu"}, S::mainMenu, S::mainMenu},
    {S::InAppMenu, S::mainMenu, {}, S::InAppMenu, S::mainMenu},
    {S::Controls, S::mainMenu, {"MainMenu", "Controls"}, S::mainMenu, S::mainMenu},
    {S::FreeCoinsScene,
     S::PlaySelections,
     {"PlayerSelection", "FreeCurrency"},
     S::PlaySelections,
     S::mainMenu},
    {S::FreeCoinsScene, S::mainMenu, {"MainMenu", "FreeCurrency"}, S::mainMenu, S::mainMenu},
    {S::FreeCoinsScene, S::StoreSelection, {}, S::FreeCoinsScene, S::StoreSelection},
    {S::Airport, S::LevelSelection, {"AirportMenu", "LevelSelection"}, S::LevelSelection, S::PlaySelections},
    {S::Jungle, S::LevelSelection, {"JungleMenu", "LevelSelection"}, S::LevelSelection, S::PlaySelections},
    {S::Water, S::LevelSelection, {"WaterLevelMenu", "LevelSelection"}, S::LevelSelection, S::PlaySelections},
    {S::Sky, S::LevelSelection, {"SkyLevelMenu", "LevelSelection"}, S::LevelSelection, S::PlaySelections},
    {S::Water, S::mainMenu, {}, S::LevelSelection, S::PlaySelections},
};

class MenuBack : public menus_test::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        back = world().createObject("Menus")->addComponent<game::MenuBackButton>();
        // The main menu's back opens the exit dialog the way its "Exit" button does.
        world().createObject("MainMenuPanel")->addComponent<game::MainMenu>()->ExitMenu =
            engine::Handle<engine::Object>(panel("ExitPanel", false));
        frame();
    }
    void set(MenuStates current, MenuStates previous) {
        Menus::currentMenu = current;
        Menus::previousMenu = previous;
    }
    game::MenuBackButton* back = nullptr;
};

}  // namespace

TEST_F(MenuBack, EveryStateStepsBackAsItsRuleSays) {
    for (const BackCase& c : kBackCases) {
        set(c.current, c.previous);
        // Empties the recorder before the press, so the comparison sees this case alone.
        groups.take();
        release("CreditsBack");
        // Names the pair in a failure message, for example the state followed by "after" and the
        // previous one, as the rows have no names of their own.
        SCOPED_TRACE(std::string(game::menuStateName(c.current)) + " after " +
                     game::menuStateName(c.previous));
        EXPECT_EQ(groups.take(), c.groups);
        EXPECT_EQ(Menus::currentMenu, c.nextCurrent);
        EXPECT_EQ(Menus::previousMenu, c.nextPrevious);
    }
}

TEST_F(MenuBack, TheBackKeyTheEventAndEveryBackButtonTriggerItButOtherNamesDoNot) {
    const char* names[] = {"PlayerSelectionBack",  "CreditsBack", "StoreBack",      "LevelSelectionBack",
                           "ControlSelectionBack", "NoAvailable", "WatchVideoBack", "PortBack",
                           "ForestBack",           "WaterBack",   "SkyLevelBack",   "ControlsBack"};
    const std::vector<std::string> fromCredits = {"MainMenu", "CreditMenu"};
    for (const char* n : names) {
        set(S::CreditMenu, S::mainMenu);
        release(n);
        EXPECT_EQ(groups.take(), fromCredits) << n;
    }
    for (const char* n : {"CreditsBackX", "creditsBack", "Back", ""}) {
        set(S::CreditMenu, S::mainMenu);
        release(n);
        EXPECT_TRUE(groups.take().empty()) << n;
    }
    set(S::CreditMenu, S::mainMenu);
    game::VelkEvents::OnBackButtonPress.raise();
    EXPECT_EQ(groups.take(), fromCredits);

    // Escape acts on its release, once.
    set(S::CreditMenu, S::mainMenu);
    input.input().pressKey(engine::Key::Escape);
    frame();
    EXPECT_TRUE(groups.take().empty());
    input.input().releaseKey(engine::Key::Escape);
    frame();
    EXPECT_EQ(groups.take(), fromCredits);
    frame();
    EXPECT_TRUE(groups.take().empty());
}

TEST_F(MenuBack, AnInactiveBackButtonHearsNothing) {
    // Deactivating the object has to silence both routes, the button names and the event.
    back->object()->setActive(false);
    release("StoreBack");
    game::VelkEvents::OnBackButtonPress.raise();
    EXPECT_TRUE(groups.take().empty());
}

TEST_F(MenuBack, FromALevelListTwoBacksReachTheRiderSelection) {
    set(S::Airport, S::LevelSelection);
    // This step leaves LevelSelection with PlaySelections as its previous state, so the second
    // press takes the three-group rule. Two groups and then three make the five expected below.
    release("PortBack");
    release("LevelSelectionBack");
    EXPECT_EQ(groups.take(), (std::vector<std::string>{"AirportMenu", "LevelSelection", "TotalCurrency",
                                                       "PlayerSelection", "LevelSelection"}));
    EXPECT_EQ(Menus::currentMenu, S::PlaySelections);
}
