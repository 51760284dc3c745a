/*
 * Builds level lists from a small list of scenes and checks which buttons appear, which are open
 * and what a click stores. A creator copies its first button, an unlocker on each button reads the
 * saved progress, and the creator enters the buttons in a shared selector. Progress is read from
 * the preferences, so a test stores its keys before it activates a list. The later tests cover the
 * step from a world to a level, and the stars and lock of single buttons.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/PrefKeys.h"
#include "game/progression/LevelButtonCreator.h"
#include "game/progression/LevelSelectScript.h"
#include "game/progression/LevelSelector.h"
#include "game/progression/LevelUnLocker.h"
#include "game/progression/MainLevelSelect.h"
#include "tests/game/menus/MenuFixture.h"

namespace fs = std::filesystem;
using game::Menus;
using game::MenuStates;

namespace {

// A build with four Airport levels and two Water levels.
class LevelLists : public menus_test::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        dir = fs::path(testing::TempDir()) /
              ("menus_levels_" + std::to_string(getpid()) + "_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir / "scenes");
        // AirportLevel6 follows a gap, as there is no level 5, so a creator that counted matching
        // names would find five instead of four. Only the names are written and no scene files,
        // because these tests load no scene.
        std::ofstream(dir / "build.json") << R"({"scenes": ["Splash", "MainMenu", "AirportLevel1",
            "AirportLevel2", "AirportLevel3", "AirportLevel4", "WaterLevel1", "WaterLevel2", "AirportLevel6"]})";
        scenes = std::make_unique<engine::SceneManager>(engine, dir);
        engine.addSystem(scenes.get());
        selector = world().createObject("Menus")->addComponent<game::LevelSelector>();
    }
    // A world's level list: a holder with the first button (image face first, then the number).
    engine::Object* list(const std::string& prefix, bool fromBuild, int count = 20) {
        // The holder is inactive while it is put together, so the creator starts with its fields
        // set. With fromBuild the number of buttons comes from the scene list, and without it from
        // count.
        auto* holder = world().createObject(prefix + "Buttons");
        holder->setActive(false);
        auto* first = world().createObject(prefix + "_1", holder);
        first->addComponent<engine::UiRect>()->anchoredPosition = {-400, 100};
        first->addComponent<engine::UiButton>();
        // The face must be the first child and the number the second: face() and the tests find
        // them by position, on the copies as well.
        world().createObject("Face", first)->addComponent<engine::UiImage>()->color = {1, 0.5f, 0, 1};
        auto* number = world().createObject("Number", first)->addComponent<engine::UiText>();
        auto* unlocker = first->addComponent<game::LevelUnLocker>();
        unlocker->levelCount = number;
        auto* creator = holder->addComponent<game::LevelButtonCreator>();
        creator->FirstButton = first;
        creator->countFromBuild = fromBuild;
        creator->ObjToCreateCount = count;
        // Three columns, so the fourth button starts a second row.
        creator->gridColumns = 3;
        creator->gridSpacing = {150, 120};
        creator->Selector = selector;
        return holder;
    }
    // The index counts from 0 and must be below the child count, so tests check the count first.
    static engine::Object* child(engine::Object* holder, int i) {
        return holder->transform().children()[i]->object();
    }
    static bool usable(engine::Object* button) {
        return button->getComponent<engine::UiButton>()->interactable;
    }
    static engine::Color face(engine::Object* button) {
        return button->transform().children()[0]->object()->getComponent<engine::UiImage>()->color;
    }

    fs::path dir;
    std::unique_ptr<engine::SceneManager> scenes;
    game::LevelSelector* selector = nullptr;
};

}  // namespace

TEST_F(LevelLists, ButtonsComeFromTheBuildAndLockBeyondTheWorldsProgress) {
    // Only Airport has saved progress; the water list shows what happens without a key.
    engine::prefs().setInt(game::PrefKeys::AirportLevels, 2);
    auto* airport = list("AirportLevel", true);
    auto* water = list("WaterLevel", true);
    frame();
    airport->setActive(true);
    water->setActive(true);
    // Twenty frames are a third of a second, longer than the 0.2 s after which the unlocker
    // settles its lock.
    frame(20);

    // The consecutive levels of the build: 1 to 4 (level 6 is not reached), numbered and laid out in rows.
    ASSERT_EQ(airport->transform().childCount(), 4);
    // An ASSERT, like the one above, because the code below indexes the buttons.
    ASSERT_EQ(water->transform().childCount(), 2);
    for (int i = 0; i < 4; ++i) {
        engine::Object* b = child(airport, i);
        EXPECT_EQ(b->name(), "AirportLevel_" + std::to_string(i + 1));
        EXPECT_EQ(b->transform().children()[1]->object()->getComponent<engine::UiText>()->text,
                  std::to_string(i + 1));
        EXPECT_EQ(usable(b), i < 2) << b->name();
        // The face's red starts at 1 and is halved on a locked button, so 0.5 marks levels 3 and
        // 4.
        EXPECT_EQ(face(b).r, i < 2 ? 1.0f : 0.5f) << b->name();
    }
    // The fourth button is back in the first column at x -400 and one row lower: 100 - 120 = -20.
    EXPECT_EQ(child(airport, 3)->getComponent<engine::UiRect>()->anchoredPosition, (engine::Vec2{-400, -20}));
    EXPECT_TRUE(usable(child(water, 0)));
    EXPECT_FALSE(usable(child(water, 1))) << "an empty store opens the first level only";
    // The selector sorts the buttons by world, and a world without a list keeps an empty one.
    EXPECT_EQ(selector->levelButtons.size(), 4u);
    EXPECT_EQ(selector->waterLevelButtons.size(), 2u);
    EXPECT_TRUE(selector->jungleLevelButtons.empty());
}

TEST_F(LevelLists, AFixedCountMakesThatManyButtonsOnceAndABadNameMakesNone) {
    auto* airport = list("AirportLevel", false, 5);
    airport->setActive(true);
    frame();
    EXPECT_EQ(airport->transform().childCount(), 5);
    auto* creator = airport->getComponent<game::LevelButtonCreator>();
    // The first button exists already, so creation starts at number 2. The count field is changed
    // as well: 5 ends up as 7, which is the count plus that starting number.
    EXPECT_EQ(creator->startingNumber, 2);
    EXPECT_EQ(creator->ObjToCreateCount, 7);
    // Enabling the holder again must not add a second set of buttons.
    airport->setActive(false);
    airport->setActive(true);
    frame();
    EXPECT_EQ(airport->transform().childCount(), 5) << "once per object";

    auto* bad = list("Broken", false, 5);
    // This name has no "_" with a number behind it, so there is nothing to count on from and only
    // the first button remains.
    child(bad, 0)->setName("BrokenLevel");
    bad->setActive(true);
    frame();
    EXPECT_EQ(bad->transform().childCount(), 1);
}

TEST_F(LevelLists, TheWorldListOpensAWorldAndALevelClickStoresItsSceneAndShowsTheNextStep) {
    auto* panelObj = world().createObject("LevelSelectionPanel");
    auto* worlds = panelObj->addComponent<game::MainLevelSelect>();
    auto* airportPanel = panel("AirportLevelPanel", false);
    // Airport's panel starts inactive and Sky's active, to go through both ways of opening a
    // world: by activation, or by raising the world's own group.
    worlds->AirportMenu = airportPanel;
    auto* sky = panel("SkyLevelPanel", true);
    worlds->SkyLevels = sky;
    auto* next = panel("ControllerSelectionPanel", false);
    world().createObject("Click")->addComponent<game::LevelSelectScript>()->LoadingScene = next;
    frame();

    release("Airport");
    EXPECT_EQ(groups.take(), std::vector<std::string>{"LevelSelection"});
    EXPECT_TRUE(airportPanel->activeSelf());
    EXPECT_EQ(Menus::currentMenu, MenuStates::Airport);
    EXPECT_EQ(Menus::previousMenu, MenuStates::LevelSelection);
    // The default of -1 is no world's number, so a missing key cannot pass for Airport's 0.
    EXPECT_EQ(engine::prefs().getInt(game::PrefKeys::Area, -1), 0);
    release("Sky");
    EXPECT_EQ(groups.take(), (std::vector<std::string>{"LevelSelection", "SkyLevelMenu"}));
    EXPECT_EQ(Menus::currentMenu, MenuStates::Sky);
    EXPECT_EQ(engine::prefs().getInt(game::PrefKeys::Area, -1), 3);

    // Generated buttons carry a "_"; the level stored is the build's scene.
    for (auto [button, scene] : {std::pair{"AirportLevel_3", "AirportLevel3"},
                                 {"WaterLevel2", "WaterLevel2"},
                                 {"AirportLevel_9", "AirportLevel_9"}}) {
        // Closed before each click, so finding it active afterwards is the work of that click.
        next->setActive(false);
        release(button);
        // "AirportLevel_3" loses its "_" because the build has AirportLevel3. The build has no
        // AirportLevel9, so that button's name is stored unchanged.
        EXPECT_EQ(engine::prefs().getString(game::PrefKeys::LevelName), scene);
        // The three groups are the same for a water level as for an airport level.
        EXPECT_EQ(groups.take(), (std::vector<std::string>{"AirportMenu", "JungleMenu", "WaterLevelMenu"}));
        EXPECT_TRUE(next->activeSelf());
    }
    next->setActive(false);
    // None of these may store anything, so the name from the last click has to survive them.
    for (const char* ignored : {"SkyLevel_1", "Level_1", "airportlevel_1"}) release(ignored);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_EQ(engine::prefs().getString(game::PrefKeys::LevelName), "AirportLevel_9");
}

TEST_F(LevelLists, StarsAndTheLockOverlayFollowTheLevelKeys) {
    struct Case {
        const char* name;
        int openKey;  // stored under "Level_" + (n - 1); -1 for none
        int stars;
        bool lockShown;
        int starsShown;
    };
    // Level 2 is open through a value stored for level 1, and levels 3 and 4 through stars of
    // their own. Level 1 has neither and keeps its lock. Three stars show as 2, because the button
    // has only two star objects.
    const Case cases[] = {{"Level_1", -1, 0, true, 0},
                          {"Level_2", 3, 0, false, 0},
                          {"Level_3", -1, 3, false, 2},
                          {"Level_4", -1, 1, false, 1}};
    for (const Case& c : cases) {
        // Each case starts with an empty store, or the keys of the one before could open its
        // level.
        engine::setPrefs(nullptr);
        auto* b = world().createObject(c.name);
        b->setActive(false);
        auto* u = b->addComponent<game::LevelUnLocker>();
        u->lockButton = world().createObject("Lock", b);
        u->levelCount = world().createObject("Number", b)->addComponent<engine::UiText>();
        u->buttonImage = world().createObject("Image", b)->addComponent<engine::UiImage>();
        for (int i = 0; i < 2; ++i) {
            u->Stars.emplace_back(world().createObject("Star", b));
            u->Stars.back()->setActive(false);
        }
        // Skips the six characters of "Level_", so "Level_3" gives 3 and its open key is the one
        // for 2.
        const int n = std::stoi(std::string(c.name).substr(6));
        if (c.openKey >= 0) engine::prefs().setInt(game::PrefKeys::Level(n - 1), c.openKey);
        if (c.stars) engine::prefs().setInt(c.name, c.stars);
        b->setActive(true);
        // Six frames are 0.1 s, before the 0.2 s delay is over, so the lock has not changed yet
        // even on an open level. The ten frames after that bring it to about 0.27 s.
        frame(6);
        EXPECT_EQ(u->lockButton->activeSelf(), true) << "shown only after 0.2 s";
        frame(10);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(u->levelCount->text, std::to_string(n));
        // The image was made on a child named "Image", yet after the start its object carries the
        // button's name.
        EXPECT_EQ(u->buttonImage->object()->name(), c.name);
        EXPECT_EQ(u->lockButton->activeSelf(), c.lockShown);
        int shown = 0;
        for (auto& s : u->Stars) shown += s->activeSelf();
        EXPECT_EQ(shown, c.starsShown);
    }
}
