#pragma once
// How the simulated advertising service behaves: the game id it expects and how soon, and how often,
// its placements have an ad to show. Read from the "ads" object of content/settings.json.
#include <string>

namespace engine {

struct AdSettings {
    std::string gameId;            // seven decimal digits; anything else and no ad ever becomes ready
    float firstReadyDelay = 1.5f;  // seconds of real time from initialisation to the first fill attempt
    float reloadDelay = 3.0f;      // after a showing, or after an attempt that found no ad
    float bannerReadyDelay = 1.0f;
    float fillRate = 1.0f;  // share of fill attempts that find an ad, 0 to 1
};

}  // namespace engine
