/*
 * Takes the product name from a settings load that raised no warning, and otherwise logs a warning
 * and falls back to the name the engine's Application holds.
 */
#include "game/device/ProductName.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/ContentSettings.h"

namespace game {

std::string ProductName::fromSettings(const std::filesystem::path& contentDir) {
    std::string error, warning;
    // Settings that load with a warning are turned down as well, not just those that fail to load.
    if (auto settings = engine::ContentSettings::load(contentDir, &error, &warning);
        settings && warning.empty())
        return settings->productName;
    engine::log::warning("no productName in '" + (contentDir / "settings.json").string() + "': using '" +
                         engine::Application::productName() + "'" +
                         (error.empty() ? "" : " (" + error + ")"));
    return engine::Application::productName();
}

}  // namespace game
