#include "game/core/ReplayStart.h"

#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"

namespace game {

int ReplayStart::rider() {
    return rider_ ? *rider_ : engine::prefs().getInt(PrefKeys::PlayerIndex, PrefKeys::DefaultPlayerIndex);
}

int ReplayStart::tutorialsShown() {
    return tutorialsShown_
               ? *tutorialsShown_
               : engine::prefs().getInt(PrefKeys::AlreadyShownCount, PrefKeys::DefaultAlreadyShownCount);
}

}  // namespace game
