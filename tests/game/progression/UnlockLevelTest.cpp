/*
 * Checks two ways a level opens: a button that looks at one prefs key when it starts, and a
 * component that fills in the level keys when the product name marks a build with all levels. Both
 * depend on state set beforehand, the key or the product name.
 */
#include "engine/platform/Application.h"
#include "game/core/PrefKeys.h"
#include "game/progression/UnlockLevel.h"
#include "game/uikit/VelkButton.h"
#include "tests/game/menus/MenuFixture.h"

namespace {
using LevelKeys = menus_test::MenuFixture;
}

TEST_F(LevelKeys, APerButtonKeyOpensItsButtonOnlyWhenItHoldsExactlyOne) {
    for (int stored : {0, 1, 3}) {
        // Each round needs an empty store, since the 0 case writes no key and would otherwise see
        // an earlier value.
        engine::setPrefs(nullptr);
        if (stored) engine::prefs().setInt("Gate", stored);
        auto* b = world().createObject("LockedButton");
        b->setActive(false);
        auto* button = b->addComponent<game::VelkButton>();
        auto* u = b->addComponent<game::UnlockLevel>();
        u->BlackImage = world().createObject("Black", b);
        u->PreLevelName = "Gate";
        b->setActive(true);
        frame();
        EXPECT_EQ(button->enabled(), stored == 1) << stored;
        EXPECT_EQ(u->BlackImage->activeSelf(), stored != 1) << stored;
    }
}

TEST_F(LevelKeys, AnAllLevelsBuildStoresThreeStarsOnEightyLevelKeysAndNothingElse) {
    const std::string name = engine::Application::productName();
    world().createObject("Unlock")->addComponent<game::AllLevelsUnlock>();
    EXPECT_TRUE(engine::prefs().entries().empty());
    // The name is changed for the second object alone and put back before the checks, so other
    // tests keep the usual one.
    engine::Application::setProduct("VelkMoto allLevels", engine::Application::identifier());
    world().createObject("Unlock")->addComponent<game::AllLevelsUnlock>();
    engine::Application::setProduct(name, engine::Application::identifier());
    EXPECT_EQ(engine::prefs().entries().size(), 80u);
    // The keys run from 0 to 79, so 80 is the first that must be absent.
    EXPECT_EQ(engine::prefs().getInt(game::PrefKeys::Level(0)), 3);
    EXPECT_EQ(engine::prefs().getInt(game::PrefKeys::Level(79)), 3);
    EXPECT_FALSE(engine::prefs().hasKey(game::PrefKeys::Level(80)));
    EXPECT_FALSE(engine::prefs().hasKey(game::PrefKeys::AirportLevels));
}
