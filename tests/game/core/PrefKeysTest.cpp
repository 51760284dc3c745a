/*
 * Guards the key texts and default values under which progress is stored. One test checks the keys
 * built from a number or a name, the other the fixed keys and defaults. The expected values are
 * written out as literals, so a change to a constant fails here instead of passing unnoticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/core/PrefKeys.h"

namespace game {
namespace {

// Numbers are appended without padding, so 0 gives "Level_0" and 12 gives "Level_12". BestScore
// works the other way round, putting its suffix after the level's name: "Level_3" becomes
// "Level_3BestScore".
TEST(PrefKeysTest, BuiltKeysAppendPlainDecimalOrName) {
    const struct {
        std::string built;
        // The spelling of these texts is part of the key. Tidying one here and in the constant
        // would make the tests pass while stored values stay under the old text.
        const char* expected;
    } cases[] = {
        {PrefKeys::Level(0), "Level_0"},
        {PrefKeys::Level(12), "Level_12"},
        {PrefKeys::PlayerPurchaseStatus(1), "Player_Pucharse_status_of_1"},
        {PrefKeys::PlayerPurchaseStatus(10), "Player_Pucharse_status_of_10"},
        {PrefKeys::TryCountLevel(80), "TryCount_Level_80"},
        {PrefKeys::BestScore("Level_3"), "Level_3BestScore"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

// Saves written by every earlier version are read by these exact texts: a renamed key silently loses them.
TEST(PrefKeysTest, TheStoredKeyTextsAndDefaultsNeverChange) {
    const struct {
        // A string_view compares with the literal character by character, so case matters too:
        // "nextLevel" and "number" begin in lower case.
        std::string_view key;
        const char* text;
    } keys[] = {
        {PrefKeys::TotalCurrency, "TotalCurrency"},
        {PrefKeys::PlayerIndex, "PlayerIndex"},
        {PrefKeys::AirportLevels, "AirportLevels"},
        {PrefKeys::JungleLevels, "JungleLevels"},
        {PrefKeys::WaterLevels, "WaterLevels"},
        {PrefKeys::LevelName, "LevelName"},
        {PrefKeys::NextLevel, "nextLevel"},
        {PrefKeys::Area, "Area"},
        {PrefKeys::Controller, "Controller"},
        {PrefKeys::AlreadyShownCount, "AlreadyShownCount"},
        {PrefKeys::ScreenshotNumber, "number"},
        {PrefKeys::PlayerPurchaseStatusPrefix, "Player_Pucharse_status_of_"},
        {PrefKeys::LevelPrefix, "Level_"},
        {PrefKeys::BestScoreSuffix, "BestScore"},
        {PrefKeys::TryCountLevelPrefix, "TryCount_Level_"},
        {PrefKeys::DefaultLevelName, "MainMenu"},
        {PrefKeys::DefaultNextLevel, "Level_2"},
    };
    for (const auto& k : keys) EXPECT_EQ(k.key, k.text);
    const struct {
        int value, expected;
        // Only a label for the failure message; nothing is looked up by it. One default of 1
        // covers the three world keys, while the other defaults are 0.
        const char* what;
    } defaults[] = {
        {PrefKeys::DefaultTotalCurrency, 0, "TotalCurrency"},
        {PrefKeys::DefaultPlayerIndex, 0, "PlayerIndex"},
        {PrefKeys::DefaultWorldLevels, 1, "AirportLevels, JungleLevels, WaterLevels"},
        {PrefKeys::DefaultAlreadyShownCount, 0, "AlreadyShownCount"},
        {PrefKeys::DefaultScreenshotNumber, 0, "number"},
        {PrefKeys::DefaultPlayerPurchaseStatus, 0, "Player_Pucharse_status_of_"},
        {PrefKeys::DefaultLevelStars, 0, "Level_"},
        {PrefKeys::DefaultBestScore, 0, "BestScore"},
        {PrefKeys::DefaultTryCount, 0, "TryCount_Level_"},
    };
    for (const auto& d : defaults) EXPECT_EQ(d.value, d.expected) << d.what;
}

}  // namespace
}  // namespace game
