#include "game/core/PrefKeys.h"

namespace game::PrefKeys {

namespace {

// "Level_" and 3 give "Level_3"; a negative number keeps its minus sign.
std::string withNumber(std::string_view prefix, int number) {
    std::string key(prefix);
    key += std::to_string(number);
    return key;
}

}  // namespace

std::string PlayerPurchaseStatus(int riderIndex) {
    return withNumber(PlayerPurchaseStatusPrefix, riderIndex);
}

std::string Level(int k) {
    return withNumber(LevelPrefix, k);
}

// The scene name comes first here: "Level_3" gives "Level_3BestScore".
std::string BestScore(std::string_view sceneName) {
    std::string key(sceneName);
    key += BestScoreSuffix;
    return key;
}

std::string TryCountLevel(int k) {
    return withNumber(TryCountLevelPrefix, k);
}

std::string LevelStat(std::string_view sceneName, std::string_view what) {
    std::string key = "LevelStats_";
    key += sceneName;
    key += '_';
    key += what;
    return key;
}

}  // namespace game::PrefKeys
