#include "game/controls/LevelFinish.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/prefs/Prefs.h"
#include "game/controls/ScoreCard.h"
#include "game/core/PrefKeys.h"
#include "game/editor/CustomLevels.h"

namespace game {
namespace {

// A time that is not a positive number (or past a whole number of milliseconds) counts the finish only.
int wholeMs(float seconds) {
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (!std::isfinite(seconds) || seconds <= 0 || ms >= INT_MAX) return 0;
    return std::max(1, static_cast<int>(std::lround(ms)));
}

}  // namespace

LevelFinish::Stored LevelFinish::preview() const {
    const int stored = engine::prefs().getInt(PrefKeys::BestScore(scene), PrefKeys::DefaultBestScore);
    return {score > stored, std::max(score, stored)};
}

LevelFinish::Stored LevelFinish::commit() const {
    Stored out;
    // A player's own level opens nothing, whatever its name holds ("My_AirportLevel9").
    const auto worldKey = CustomLevels::isCustom(scene) ? std::nullopt : ScoreCard::worldProgressKey(scene);
    const auto number = ScoreCard::levelNumber(scene);
    if (worldKey && !number)
        engine::log::warning("level '" + scene + "' has no level number: no level is unlocked");
    engine::prefs().update([&](engine::Prefs::Transaction& t) {
        // The highest level open in the world; it never goes down.
        if (worldKey && number && t.getInt(*worldKey, PrefKeys::DefaultWorldLevels) < *number + 1)
            t.setInt(*worldKey, *number + 1);

        const std::string finishes = PrefKeys::LevelStat(scene, PrefKeys::LevelStatFinishes);
        t.setInt(finishes, engine::mathf::saturatingAdd(t.getInt(finishes, 0), 1));
        const std::string bestTime = PrefKeys::LevelStat(scene, PrefKeys::LevelStatBestTimeMs);
        const int ms = wholeMs(seconds);
        const int keptMs = t.getInt(bestTime, 0);
        if (ms > 0 && (keptMs <= 0 || ms < keptMs)) t.setInt(bestTime, ms);

        const std::string bestKey = PrefKeys::BestScore(scene);
        const int stored = t.getInt(bestKey, PrefKeys::DefaultBestScore);
        out = {score > stored, std::max(score, stored)};
        if (out.newBestScore) t.setInt(bestKey, score);

        t.setInt(PrefKeys::TotalCurrency,
                 engine::mathf::saturatingAdd(
                     t.getInt(PrefKeys::TotalCurrency, PrefKeys::DefaultTotalCurrency), coins));
    });
    return out;
}

}  // namespace game
