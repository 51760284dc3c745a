/*
 * Copies a world's first level button until the world has its full set, naming and placing each
 * copy by number. onStart splits the first button's name into prefix and number, settles how many
 * buttons there are, and adds each one to the selector's list for that prefix. lockLevels comes
 * last, since its pass has to find the copies in the list. Without a list the buttons are still
 * made but join nothing.
 */
#include "game/progression/LevelButtonCreator.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "game/progression/LevelSelector.h"

namespace game {

namespace {

// Takes digits only: "12" gives 12, while "", "-3" and "3a" give no value. The limit of 9 digits
// keeps stoi from throwing, as 999999999 still fits a 32-bit int.
std::optional<int> wholeNumber(const std::string& s) {
    if (s.empty() || s.size() > 9) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(s);
}

}  // namespace

// Asks the build for the prefix and number joined without '_', and stops at the first one missing:
// with AirportLevel1, 2, 3 and 5 in the build and first = 1, the result is 3.
int LevelButtonCreator::levelsInBuild(const std::string& prefix, int first) const {
    auto* scenes = world().service<engine::SceneManager>();
    if (!scenes) return 0;
    int n = 0;
    while (scenes->buildIndexOf(prefix + std::to_string(first + n)) >= 0) ++n;
    return n;
}

void LevelButtonCreator::onStart() {
    engine::Object* first = FirstButton.get();
    if (!first || DoOnce) return;
    const std::string& name = first->name();
    const size_t cut = name.find('_');
    std::optional<int> a;
    if (cut != std::string::npos) {
        const size_t end = name.find('_', cut + 1);
        // Takes what stands between the first '_' and the second, or the end: "AirportLevel_3" and
        // "AirportLevel_3_b" both give 3.
        a = wholeNumber(name.substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1));
    }
    if (!a) {
        engine::log::error("LevelButtonCreator: the first button's name '" + name +
                           "' is not a prefix, '_' and a number");
        return;
    }
    const std::string prefix = name.substr(0, cut);
    const int c = countFromBuild ? levelsInBuild(prefix, *a) : ObjToCreateCount;
    startingNumber = *a + 1;
    // From here on the field holds a number past the last button, not a count (22 for a = 1 and c
    // = 20), so c has to be read from it first.
    ObjToCreateCount = *a + c + 1;

    auto* selector = Selector.get();
    auto* list = selector ? selector->buttonsFor(prefix) : nullptr;
    if (list) list->emplace_back(first->getComponent<engine::UiButton>());
    auto* firstRect = first->getComponent<engine::UiRect>();
    // c includes the first button: a = 1 and c = 20 make 19 copies, numbered 2 to 20.
    for (int k = *a + 1; k <= *a + c - 1; ++k) {
        engine::Object* copy = world().instantiate(*first, object());
        copy->setName(prefix + "_" + std::to_string(k));
        if (gridColumns > 0 && firstRect)
            if (auto* rect = copy->getComponent<engine::UiRect>()) {
                // The first button holds cell 0. With 5 columns, a = 1 and k = 8, i is 7, which is
                // column 2 of row 1: an offset of 2 * gridSpacing.x and -gridSpacing.y.
                const int i = k - *a;
                rect->anchoredPosition = firstRect->anchoredPosition +
                                         engine::Vec2{static_cast<float>(i % gridColumns) * gridSpacing.x,
                                                      -static_cast<float>(i / gridColumns) * gridSpacing.y};
            }
        if (list) list->emplace_back(copy->getComponent<engine::UiButton>());
    }
    DoOnce = true;
    if (selector) selector->lockLevels();
}

VELK_REFLECT(LevelButtonCreator, engine::Behaviour) {
    t.field("FirstButton", &LevelButtonCreator::FirstButton)
        .field("startingNumber", &LevelButtonCreator::startingNumber)
        .field("ObjToCreateCount", &LevelButtonCreator::ObjToCreateCount)
        .field("countFromBuild", &LevelButtonCreator::countFromBuild)
        .field("gridColumns", &LevelButtonCreator::gridColumns)
        .field("gridSpacing", &LevelButtonCreator::gridSpacing)
        .field("Selector", &LevelButtonCreator::Selector);
}

}  // namespace game
