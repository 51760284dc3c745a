#include "game/device/ProductName.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace game {

std::string ProductName::fromSettings(const std::filesystem::path& contentDir) {
    const std::filesystem::path file = contentDir / "settings.json";
    std::ifstream in(file);
    if (in) {
        nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
        if (!settings.is_discarded() && settings.is_object()) {
            auto it = settings.find("productName");
            if (it != settings.end() && it->is_string() && !it->get<std::string>().empty())
                return it->get<std::string>();
        }
    }
    engine::log::warning("no productName in '" + file.string() + "': using '" +
                         engine::Application::productName() + "'");
    return engine::Application::productName();
}

}  // namespace game
