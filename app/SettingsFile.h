#pragma once
// Reads content/settings.json into the settings the engine and the game read through Application.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/ContentSettings.h"

namespace velk {

// Reads dir/settings.json. A missing file gives the defaults with *warning set; a file that is there but
// not valid gives nothing and *error naming the file and the key.
std::optional<engine::ContentSettings> readContentSettings(const std::filesystem::path& dir,
                                                           std::string* error,
                                                           std::string* warning = nullptr);

}  // namespace velk
