/*
 * Advances a phase each frame and shows the texts while its sine is positive, all of them
 * switching together; empty handles are skipped.
 */
#include "game/scenery/blinkingText.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/time/Time.h"

namespace game {

void blinkingText::onStart() {
    // 100, 125, 150 or 175: texts on one screen do not blink together.
    timeCounter = static_cast<float>(engine::random().range(4, 8) * 25);
}

void blinkingText::onUpdate() {
    // The phase is in radians: at the default multiplier of 3 a full blink takes about 2.1
    // seconds.
    timeCounter += time().deltaTime * modulationMul;
    const bool on = std::sin(timeCounter) > 0;
    for (auto& t : targettext)
        if (engine::UiText* text = t.get()) text->setEnabled(on);
}

VELK_REFLECT(blinkingText, engine::Behaviour) {
    t.field("targettext", &blinkingText::targettext).field("modulationMul", &blinkingText::modulationMul);
}

}  // namespace game
