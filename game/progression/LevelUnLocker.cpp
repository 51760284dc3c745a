/*
 * Dresses one level button from the name of its object. onEnable schedules ShowStars, which cuts
 * the level number out of the name, writes it on the label, sets the lock from the stored value of
 * the number before it, and lights the stars stored under the button's own name.
 */
#include "game/progression/LevelUnLocker.h"

#include <algorithm>
#include <optional>

#include "engine/core/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/PrefKeys.h"

namespace game {

void LevelUnLocker::onEnable() {
    invoke("ShowStars", 0.2f);
}

void LevelUnLocker::ShowStars() {
    const std::string& name = object()->name();
    const size_t cut = name.find('_');
    std::optional<int> n;
    if (cut != std::string::npos) {
        // Takes the text between the first and second underscore, or up to the end when there is
        // no second: "Level_12" and "Level_12_b" both give "12".
        const std::string part = name.substr(cut + 1, name.find('_', cut + 1) - cut - 1);
        // Nine digits always fit an int, so std::stoi cannot throw here; signs and spaces fail the
        // digit test.
        if (!part.empty() && part.size() < 10 && part.find_first_not_of("0123456789") == std::string::npos)
            n = std::stoi(part);
    }
    // Not prefix "_" number: the button stays as the scene made it.
    if (!n) return;
    if (auto* label = levelCount.get()) {
        label->text = std::to_string(*n);
        label->raycastTarget = false;
    }
    if (auto* image = buttonImage.get()) image->object()->setName(name);
    // Button 5 asks for PrefKeys::Level(4): any value but 0 there opens it.
    const bool open = engine::prefs().getInt(PrefKeys::Level(*n - 1), PrefKeys::DefaultLevelStars) != 0;
    if (engine::Object* lock = lockButton.get()) lock->setActive(!open);
    if (auto* image = buttonImage.get()) image->raycastTarget = open;
    awardedStars = engine::prefs().getInt(name, PrefKeys::DefaultLevelStars);
    if (awardedStars != 0) {
        if (engine::Object* lock = lockButton.get()) lock->setActive(false);
        // A stored count above the number of star objects lights them all, and a negative one
        // lights none.
        const int shown = std::min(awardedStars, static_cast<int>(Stars.size()));
        for (int i = 0; i < shown; ++i)
            if (engine::Object* star = Stars[i].get()) star->setActive(true);
    }
}

VELK_REFLECT(LevelUnLocker, engine::Behaviour) {
    t.field("lockButton", &LevelUnLocker::lockButton)
        .field("levelCount", &LevelUnLocker::levelCount)
        .field("buttonImage", &LevelUnLocker::buttonImage)
        .field("Stars", &LevelUnLocker::Stars)
        .op("ShowStars", &LevelUnLocker::ShowStars);
}

}  // namespace game
