#pragma once
// Developer screenshots on the keyboard: G saves the screen at its size, H at five times its size.
// Files go to the screenshot folder, named after the product, the screen size and a running number
// kept in the store across runs.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace game {

class takeScreenShot : public engine::Behaviour {
  public:
    static constexpr int kHighScale = 5;

    // The folder under the save directory; the working directory's when the run has none.
    static std::filesystem::path folder();
    static std::filesystem::path folderIn(const std::filesystem::path& saveDir);
    // `name` as one file name inside a folder: characters that could separate or escape a path
    // (slashes, controls, anything outside letters, digits, blanks and "-_.") become '_'.
    static std::string safeFileName(std::string_view name);

    void onCreate() override;
    void onUpdate() override;

    // Asks for one picture as a key press does; the path asked for, or empty when none could be.
    std::string save(std::string_view kind, int scale);

    // The screen size of the last picture, as "1280X720".
    const std::string& lastResolution() const { return resolution; }
    const std::string& productName() const { return productName_; }

  private:
    std::string resolution;
    std::string productName_;
};

}  // namespace game
