#pragma once
// Locks the level buttons of each world beyond its number of open levels: greyed and not interactable.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class UiButton;
}

namespace game {

class LevelSelector : public engine::Behaviour {
  public:
    // In level order: element i is level i + 1.
    std::vector<engine::Handle<engine::UiButton>> levelButtons;  // Airport
    std::vector<engine::Handle<engine::UiButton>> jungleLevelButtons;
    std::vector<engine::Handle<engine::UiButton>> waterLevelButtons;

    void onStart() override;
    void lockLevels();
    void airportLevel();
    void jungleLevel();
    void waterLevel();
    // Loads a level at once, after an interstitial when the ad service runs; for a scene control.
    void loadLevel(const std::string& levelName);

    // The array of the world whose level scenes start with this prefix, or null.
    std::vector<engine::Handle<engine::UiButton>>* buttonsFor(const std::string& levelPrefix);

  private:
    static void lockPass(const char* progressKey,
                         const std::vector<engine::Handle<engine::UiButton>>& buttons);
};

}  // namespace game
