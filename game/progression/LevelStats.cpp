/*
 * Keeps a level's ride counters and best time as whole numbers in the save store and turns them
 * into button text. Each level has four keys built from its name. A try or a crash is read, raised
 * by one and written back at once, while a finish gathers its count and a possible new best into
 * one write. What read returns is a snapshot that does not follow later counts.
 */
#include "game/progression/LevelStats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace game {

namespace {

constexpr char kTries[] = "Tries";
constexpr char kFinishes[] = "Finishes";
constexpr char kCrashes[] = "Crashes";
constexpr char kBestTimeMs[] = "BestTimeMs";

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
    return "LevelStats_" + level + "_" + what;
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

bool LevelStats::countFinish(const std::string& level, float seconds) {
    const LevelStats s = read(level);
    std::vector<std::pair<std::string, int>> values{{key(level, kFinishes), plusOne(s.finishes)}};
    // A time that is not a positive number (or past a whole number of milliseconds) counts the finish only.
    const double wholeMs = static_cast<double>(seconds) * 1000.0;
    // The upper limit also keeps the rounded value below within the range of an int.
    const bool timed = std::isfinite(seconds) && seconds > 0 && wholeMs < INT_MAX;
    // Rounds to the nearest millisecond: 36.9 s becomes 36900. A time under half a millisecond
    // would round to 0, which stands for no best time, so it is raised to 1.
    const int ms = timed ? std::max(1, static_cast<int>(std::lround(wholeMs))) : 0;
    // A stored best of 0 or less means none yet, so the first timed finish wins. Equalling the
    // best is not a new best.
    const bool best = timed && (s.bestTimeMs <= 0 || ms < s.bestTimeMs);
    if (best) values.emplace_back(key(level, kBestTimeMs), ms);
    engine::prefs().setInts(values);
    return best;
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
