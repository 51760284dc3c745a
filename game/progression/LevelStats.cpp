#include "game/progression/LevelStats.h"

#include <climits>
#include <cstdio>

#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"

namespace game {

namespace {

constexpr const char* kTries = PrefKeys::LevelStatTries;
constexpr const char* kFinishes = PrefKeys::LevelStatFinishes;
constexpr const char* kCrashes = PrefKeys::LevelStatCrashes;
constexpr const char* kBestTimeMs = PrefKeys::LevelStatBestTimeMs;

// Counters stop at the largest whole number instead of wrapping to a negative count.
int plusOne(int n) {
    return n == INT_MAX ? n : n + 1;
}

void increment(const std::string& key) {
    auto& p = engine::prefs();
    p.setInt(key, plusOne(p.getInt(key, 0)));
}

std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string LevelStats::key(const std::string& level, const char* what) {
    return PrefKeys::LevelStat(level, what);
}

// A key that was never written reads as 0, so a level nobody has ridden comes back all zero, which
// text() shows as "Not ridden yet".
LevelStats LevelStats::read(const std::string& level) {
    auto& p = engine::prefs();
    LevelStats s;
    s.tries = p.getInt(key(level, kTries), 0);
    s.finishes = p.getInt(key(level, kFinishes), 0);
    s.crashes = p.getInt(key(level, kCrashes), 0);
    s.bestTimeMs = p.getInt(key(level, kBestTimeMs), 0);
    return s;
}

void LevelStats::countTry(const std::string& level) {
    increment(key(level, kTries));
}

void LevelStats::countCrash(const std::string& level) {
    increment(key(level, kCrashes));
}

std::string LevelStats::text() const {
    if (tries == 0 && finishes == 0 && crashes == 0) return "Not ridden yet";
    std::string best = "No finish yet";
    // This asks for a stored best time, not for a finish count above zero.
    if (finished()) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "Best %.2f s", bestSeconds());
        best = buf;
    }
    return best + "\n" + plural(tries, "try", "tries") + ", " + std::to_string(finishes) + " finished\n" +
           plural(crashes, "crash", "crashes");
}

}  // namespace game
