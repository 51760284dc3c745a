#pragma once
// content/settings.json: the product name, package identifier, advert game id and outside links,
// kept out of the code so a build for another store changes only data. The app reads the file.
#include <map>
#include <string>

#include "engine/platform/AdSettings.h"

namespace engine {

struct ContentSettings {
    std::string productName = "VelkMoto";
    std::string identifier = "com.velkmoto.game";
    std::string adGameId;
    std::map<std::string, std::string> links;
    AdSettings ads;  // ads.gameId is adGameId
};

}  // namespace engine
