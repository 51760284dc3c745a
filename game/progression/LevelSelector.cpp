/*
 * Greys out and disables the level buttons beyond each world's open level count, and loads a level
 * scene on request. On start it asks for the menu banner, then makes one pass per world, each
 * pairing a progress key with that world's button array. The passes only lock: a button within the
 * count is left as the scene made it, and one locked earlier is not opened again by another pass.
 */
#include "game/progression/LevelSelector.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdsManager.h"
#include "game/core/PrefKeys.h"

namespace game {

void LevelSelector::onStart() {
    // The banner stays up across scene loads once the menus ask for it.
    if (AdsManager* ads = AdsManager::instacne.get()) ads->showMenuBanners();
    lockLevels();
}

void LevelSelector::lockLevels() {
    airportLevel();
    jungleLevel();
    waterLevel();
}

void LevelSelector::airportLevel() {
    lockPass(PrefKeys::AirportLevels, levelButtons);
}
void LevelSelector::jungleLevel() {
    lockPass(PrefKeys::JungleLevels, jungleLevelButtons);
}
void LevelSelector::waterLevel() {
    lockPass(PrefKeys::WaterLevels, waterLevelButtons);
}

void LevelSelector::lockPass(const char* progressKey,
                             const std::vector<engine::Handle<engine::UiButton>>& buttons) {
    const int open = engine::prefs().getInt(progressKey, PrefKeys::DefaultWorldLevels);
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::UiButton* button = buttons[i].get();
        // Element i is level i + 1: with open = 3, i = 2 gives 3 and stays usable, while i = 3
        // gives 4 and is locked. An empty handle is skipped but still takes up its level number.
        if (!button || static_cast<int>(i) + 1 <= open) continue;
        const auto& kids = button->object()->transform().children();
        // Only the first child's image is greyed; a button without one is still disabled below.
        if (!kids.empty())
            if (auto* image = kids.front()->object()->getComponent<engine::UiImage>())
                image->color = {0.5f, 0.5f, 0.5f, 1};
        button->interactable = false;
    }
}

// The prefix must match exactly, without a level number: "AirportLevel3" gives null. The jungle
// world goes by "ForestLevel" here. The pointer leads to a member, so it is valid only while this
// component lives.
std::vector<engine::Handle<engine::UiButton>>* LevelSelector::buttonsFor(const std::string& levelPrefix) {
    if (levelPrefix == "AirportLevel") return &levelButtons;
    if (levelPrefix == "ForestLevel") return &jungleLevelButtons;
    if (levelPrefix == "WaterLevel") return &waterLevelButtons;
    return nullptr;
}

void LevelSelector::loadLevel(const std::string& levelName) {
    if (AdsManager* ads = AdsManager::instacne.get()) ads->showIntertialAd();
    if (auto* scenes = world().service<engine::SceneManager>()) scenes->loadScene(levelName);
}

VELK_REFLECT(LevelSelector, engine::Behaviour) {
    t.field("levelButtons", &LevelSelector::levelButtons)
        .field("jungleLevelButtons", &LevelSelector::jungleLevelButtons)
        .field("waterLevelButtons", &LevelSelector::waterLevelButtons)
        .op("lockLevels", &LevelSelector::lockLevels)
        .op("loadLevel", &LevelSelector::loadLevel);
}

}  // namespace game
