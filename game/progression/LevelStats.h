#pragma once
// What the save store keeps of each level's rides: tries (level starts), finishes, crashes (obstacle hits
// and falls) and the best finish time, under keys of their own ("LevelStats_" + scene + "_Tries", ...).
// A finish and its time are stored by the level's end (LevelFinish), with the coins it pays.
#include <string>

namespace game {

struct LevelStats {
    int tries = 0;
    int finishes = 0;
    int crashes = 0;
    int bestTimeMs = 0;  // 0: never finished

    static std::string key(const std::string& level, const char* what);  // what: "Tries", "Finishes", ...
    static LevelStats read(const std::string& level);

    static void countTry(const std::string& level);
    static void countCrash(const std::string& level);

    bool finished() const { return bestTimeMs > 0; }
    float bestSeconds() const { return static_cast<float>(bestTimeMs) / 1000.f; }
    // "Best 36.90 s\n3 tries, 1 finished\n2 crashes", as a level button shows it; "Not ridden yet".
    std::string text() const;
};

}  // namespace game
