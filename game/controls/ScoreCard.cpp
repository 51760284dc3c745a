/*
 * Stateless arithmetic and text for the end of a level. The level time gives the score, and score
 * and time together give the coins, so a fast ride gains twice. Unusable input gives 0 or no value
 * instead of an error.
 */
#include "game/controls/ScoreCard.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/math/Scalar.h"
#include "game/core/PrefKeys.h"

namespace game::ScoreCard {

namespace {
bool usableTime(float t) {
    return std::isfinite(t) && t > 0;
}
}  // namespace

// A level time of 20 seconds gives a score of 50; earnedCurrency then gets 2.5, which rounds to
// the even 2.
float raceScore(float levelTime) {
    if (!usableTime(levelTime)) return 0;
    return engine::mathf::round(ScoreMultiplier / levelTime);
}

std::int32_t earnedCurrency(float score, float levelTime) {
    if (!usableTime(levelTime) || !std::isfinite(score)) return 0;
    // As a float the largest 32-bit integer becomes 2147483648, hence the >= below: equality would
    // already be too large for the cast.
    const float coins = engine::mathf::round(score / levelTime);
    // A time so short that the coins overflow cannot come from a ride; hold it to the largest balance step.
    if (coins >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(coins);
}

std::string floatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    std::string s = buf;
    // The exponent keeps at least two digits (1E-05), as printf writes it; only the "-0" of a negative zero
    // is dropped.
    if (s == "-0") s = "0";
    return s;
}

std::string clockText(double seconds) {
    // Written as a negated test so that NaN becomes 0 as well.
    if (!(seconds > 0)) seconds = 0;
    // Rounding once, before the split, lets a carry reach all parts: 59.9996 seconds becomes 60000
    // ms and reads as 1 minute, 0 seconds, 0 milliseconds.
    const auto ms = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    const std::int64_t minutes = (ms / 60000) % 60;
    const std::int64_t secs = (ms / 1000) % 60;
    const std::int64_t millis = ms % 1000;
    return std::to_string(minutes) + "M:  " + std::to_string(secs) + "S:  " + std::to_string(millis) + "Ms";
}

// The world's word may stand anywhere in the name, but its case must match.
std::optional<std::string> worldProgressKey(std::string_view sceneName) {
    if (sceneName.find("AirportLevel") != std::string_view::npos) return std::string(PrefKeys::AirportLevels);
    if (sceneName.find("ForestLevel") != std::string_view::npos) return std::string(PrefKeys::JungleLevels);
    if (sceneName.find("WaterLevel") != std::string_view::npos) return std::string(PrefKeys::WaterLevels);
    return std::nullopt;
}

std::optional<int> levelNumber(std::string_view sceneName) {
    std::size_t i = 0;
    while (i < sceneName.size() && (sceneName[i] < '0' || sceneName[i] > '9')) ++i;
    if (i == sceneName.size()) return std::nullopt;
    std::int64_t n = 0;
    for (; i < sceneName.size() && sceneName[i] >= '0' && sceneName[i] <= '9'; ++i) {
        // The 64-bit sum cannot overflow before the limit is tested. The largest int itself is
        // refused, so an accepted number still has room for one more.
        n = n * 10 + (sceneName[i] - '0');
        if (n > std::numeric_limits<int>::max() - 1) return std::nullopt;
    }
    return static_cast<int>(n);
}

}  // namespace game::ScoreCard
