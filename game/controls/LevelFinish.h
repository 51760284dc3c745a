#pragma once
// Everything a finished ride stores: the finish count and best time, the world's next level, the best
// score and the coins. One save-store transaction, so a crash or a cut leaves all of them or none.
#include <cstdint>
#include <string>

namespace game {

struct LevelFinish {
    std::string scene;
    float seconds = 0;  // the race time
    int score = 0;
    std::int32_t coins = 0;

    struct Stored {
        bool newBestScore = false;
        int bestScore = 0;
    };
    // What committing would store as best score, read now: for the card before it credits the coins.
    Stored preview() const;
    // Reads and writes in one transaction of the store.
    Stored commit() const;
};

}  // namespace game
