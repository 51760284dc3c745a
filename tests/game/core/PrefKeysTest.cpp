#include <gtest/gtest.h>

#include <string>

#include "game/core/PrefKeys.h"

namespace game {
namespace {

TEST(PrefKeysTest, BuiltKeysAppendPlainDecimalOrName) {
    const struct {
        std::string built;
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

}  // namespace
}  // namespace game
