/*
 * Presses the main menu's buttons by name and checks the shared menu state, the panels and the
 * groups raised. The menu has two ways to open a panel: an inactive one is activated, while one
 * already active gets its group raised, so the tests press each button twice. The exit dialog adds
 * its own answers on top, with "No" handled by the back button component.
 */
#include "engine/platform/Application.h"
#include "game/menus/ExitScript.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuBackButton.h"
#include "tests/game/menus/MenuFixture.h"

using game::Menus;
using game::MenuStates;

namespace {

class MainMenuPanel : public menus_test::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        for (auto* p : {&riders, &store, &credit, &exitDialog, &freeCoins}) *p = panel("Panel", false);
        auto* o = world().createObject("MainMenuPanel");
        menu = o->addComponent<game::MainMenu>();
        menu->PlayerSelection = riders;
        menu->Store = store;
        menu->Credit = credit;
        menu->ExitMenu = exitDialog;
        menu->FreeCoinObj = freeCoins;
        // One frame runs with the panels assigned before a test sends its first button.
        frame();
    }

  public:
    // These are public because the test's table takes their addresses as &MainMenuPanel::riders. A
    // test is a derived class, and C++ does not let it form such a pointer to a protected member
    // through the base class name.
    engine::Object *riders, *store, *credit, *exitDialog, *freeCoins;
    game::MainMenu* menu = nullptr;
};

}  // namespace

TEST_F(MainMenuPanel, EachButtonSetsItsStateAndOpensItsPanelFirstByActivationThenByItsGroup) {
    struct Row {
        const char* button;
        MenuStates state;
        engine::Object* MainMenuPanel::*panel;
        const char* group;
    };
    const Row rows[] = {{"Play", MenuStates::PlaySelections, &MainMenuPanel::riders, "PlayerSelection"},
                        {"Credit", MenuStates::CreditMenu, &MainMenuPanel::credit, "CreditMenu"},
                        {"Exit", MenuStates::Exit, &MainMenuPanel::exitDialog, "ExitMenu"},
                        {"Store", MenuStates::StoreSelection, &MainMenuPanel::store, "Store"},
                        {"FreeCoins", MenuStates::FreeCoinsScene, &MainMenuPanel::freeCoins, "FreeCurrency"}};
    for (const Row& r : rows) {
        // Starts from a state no row expects, so the check for mainMenu proves that the press
        // wrote it.
        Menus::previousMenu = MenuStates::Water;
        release(r.button);
        EXPECT_EQ(Menus::currentMenu, r.state) << r.button;
        EXPECT_EQ(Menus::previousMenu, MenuStates::mainMenu);
        EXPECT_TRUE((this->*r.panel)->activeSelf()) << r.button;
        EXPECT_EQ(groups.take(), std::vector<std::string>{"MainMenu"}) << "first press of " << r.button;
        // The panel is active since the first press, so this one must raise its group behind
        // "MainMenu".
        release(r.button);
        EXPECT_EQ(groups.take(), (std::vector<std::string>{"MainMenu", r.group}))
            << "second press of " << r.button;
    }
    // Near misses in case, length and plural: a button counts only when its whole name matches.
    for (const char* other : {"play", "PlayX", "Credits", ""}) {
        release(other);
        EXPECT_TRUE(groups.take().empty()) << other;
    }
}

TEST_F(MainMenuPanel, TheExitDialogHidesTheWalletQuitsOnYesAndStepsBackOnNo) {
    engine::Object* wallet = panel("TotalCurrency", true);
    exitDialog->setActive(false);
    auto* dialog = exitDialog->addComponent<game::ExitScript>();
    // The wallet is assigned while the dialog is still inactive, because it is hidden when "Exit"
    // activates the dialog.
    dialog->TotalCoin = wallet;
    release("Exit");
    EXPECT_FALSE(wallet->activeSelf());
    // Throws away what "Exit" raised, so the next take holds only the answer to "No".
    groups.take();

    world().createObject("Back")->addComponent<game::MenuBackButton>();
    release("No");
    EXPECT_EQ(groups.take(), (std::vector<std::string>{"MainMenu", "ExitMenu"}));
    EXPECT_FALSE(engine::Application::quitRequested());
    release("Yes");
    EXPECT_TRUE(engine::Application::quitRequested());
}
