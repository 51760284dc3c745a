/*
 * Finds a level's world by searching its scene name for the prefixes in a fixed table, and its
 * number by reading digits from the name.
 */
#include "game/progression/Worlds.h"

#include <cctype>
#include <limits>

#include "game/core/PrefKeys.h"

namespace game {

namespace {
const WorldInfo kWorlds[] = {
    {"Airport", MenuStates::Airport, 0, "AirportMenu", "AirportLevel", PrefKeys::AirportLevels},
    {"Jungle", MenuStates::Jungle, 1, "JungleMenu", "ForestLevel", PrefKeys::JungleLevels},
    {"Water", MenuStates::Water, 2, "WaterLevelMenu", "WaterLevel", PrefKeys::WaterLevels},
    {"Sky", MenuStates::Sky, 3, "SkyLevelMenu", nullptr, nullptr},
};
}

const WorldInfo* Worlds::all(int& count) {
    // Has to equal the number of rows in kWorlds, since callers get a bare pointer.
    count = 4;
    return kWorlds;
}

const WorldInfo* Worlds::ofLevel(std::string_view sceneName) {
    // The null test must come before find, which cannot take Sky's null prefix.
    for (const WorldInfo& w : kWorlds)
        if (w.levelPrefix && sceneName.find(w.levelPrefix) != std::string_view::npos) return &w;
    return nullptr;
}

std::optional<int> Worlds::levelNumber(std::string_view name) {
    size_t i = 0;
    while (i < name.size() && !std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    if (i == name.size()) return std::nullopt;
    long long n = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
        n = n * 10 + (name[i] - '0');
        // Testing after each digit stops n long before 64 bits could overflow. "Level12b3" gives
        // 12; "Level2147483648" gives no number.
        if (n > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(n);
}

}  // namespace game
