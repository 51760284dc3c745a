/*
 * Starts a delayed background load when the view is enabled, then polls it each frame to update
 * the widgets. The routine and the update meet in `async`: it is empty until the routine has asked
 * for the load, so the starting values set on enable stay up for that first second. Each widget is
 * optional and is skipped when its handle is empty.
 */
#include "game/menus/Loading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/PrefKeys.h"

namespace game {

void Loading::onEnable() {
    startRoutine(loadLevel());
    if (auto* t = loadinTextCount.get()) t->text = "1%";
    if (auto* i = progressBallImage.get()) i->setFillAmount(0);
    // Each showing appends the six texts again (a second showing holds twelve).
    for (const char* s : {"Loading", "Loading.", "Loading..", "Loading...", "Loading....", "Loading....."})
        loadingStrings.emplace_back(s);
}

engine::Routine Loading::loadLevel() {
    co_await engine::WaitSeconds{1};
    std::string level = engine::prefs().getString(PrefKeys::LevelName, PrefKeys::DefaultLevelName);
    // A name the build lacks starts nothing (the manager logs it); the view stays as it is.
    if (auto* scenes = world().service<engine::SceneManager>()) async = scenes->loadSceneAsync(level);
    co_await engine::waitFor(async);
}

void Loading::onUpdate() {
    if (async) showProgress(async->progress());
}

void Loading::showProgress(float p) {
    // Progress of 0.9 already counts as full: 0.45 shows 50%, and both 0.9 and 1 show 100%.
    const float f = std::clamp(p / 0.9f, 0.0f, 1.0f);
    if (auto* i = progressBallImage.get()) i->setFillAmount(f);
    if (auto* t = loadinTextCount.get()) t->text = std::to_string(engine::mathf::roundToInt(f * 100)) + "%";
    if (auto* h = loadingHeader.get(); h && !loadingStrings.empty()) {
        const int last = static_cast<int>(loadingStrings.size()) - 1;
        // Uses the unclamped progress, hence the cap: with six texts, 0.3 gives 1.67 and picks
        // index 2, while 1 gives 5.56, rounds to 6 and is held at 5.
        const int i = std::min(static_cast<int>(std::nearbyint(double(p) / 0.9 * last)), last);
        h->text = loadingStrings[std::max(i, 0)];
    }
}

VELK_REFLECT(Loading, engine::Behaviour) {
    t.field("progressBallImage", &Loading::progressBallImage)
        .field("loadinTextCount", &Loading::loadinTextCount)
        .field("loadingHeader", &Loading::loadingHeader);
}

}  // namespace game
