#pragma once
// content/settings.json: the product name, package identifier, advert game id and outside links,
// kept out of the code so a build for another store changes only data.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/AdSettings.h"

namespace engine {

struct ContentSettings {
    std::string productName = "VelkMoto";
    std::string identifier = "com.velkmoto.game";
    std::string adGameId;
    std::map<std::string, std::string> links;
    AdSettings ads;  // ads.gameId is adGameId

    // Reads dir/settings.json. A missing file gives the defaults with *warning set; a file that is
    // there but not valid gives nothing and *error naming the file and the key.
    static std::optional<ContentSettings> load(const std::filesystem::path& dir, std::string* error,
                                               std::string* warning = nullptr);
};

}  // namespace engine
