/*
 * Passes both calls straight to the engine's vibrator, with the milliseconds unchanged.
 */
#include "game/uikit/Vibration.h"

#include "engine/platform/Vibrator.h"

namespace game {

void Vibration::Vibrate(long milliseconds) {
    engine::Vibrator::vibrate(milliseconds);
}

void Vibration::Cancel() {
    engine::Vibrator::cancel();
}

}  // namespace game
