#pragma once
// The product name as content/settings.json gives it, for texts and file names that carry it.
#include <filesystem>
#include <string>

namespace game {

class ProductName {
  public:
    // "productName" of contentDir/settings.json; when the file is missing or unreadable, a
    // warning and the engine's built-in product name.
    static std::string fromSettings(const std::filesystem::path& contentDir);
};

}  // namespace game
