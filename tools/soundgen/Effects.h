#pragma once
// The engine loop and the single-shot effects.
#include "tools/soundgen/Signal.h"

namespace soundgen {

// Exactly 2 s holding a whole number of firing cycles, so it loops without a seam at any pitch.
Signal engineLoop();
Signal click();
Signal coin();
Signal obstacleHit();
Signal playerDeath();
Signal gameComplete();
Signal gameOver();
Signal gameEnd();

}  // namespace soundgen
