/*
 * Samples one line of Perlin noise by level time and offsets the recorded start height with it.
 * The result goes to the interface rectangle if one is wanted and found, otherwise to the
 * transform's local y. Scale pulses only on the rectangle path.
 */
#include "game/scenery/smoothRandomNoise.h"

#include "engine/core/Noise.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRect.h"

namespace game {

void smoothRandomNoise::onStart() {
    auto* rect = useForUi ? object()->getComponent<engine::UiRect>() : nullptr;
    // This must choose the same source as onUpdate, since anchored and local heights are different
    // measures.
    StartY = rect ? rect->anchoredPosition.y : transform().localPosition().y;
    startScale = transform().localScale();
}

void smoothRandomNoise::onUpdate() {
    const float t = static_cast<float>(time().timeSinceLevelLoad);
    const float n = engine::perlinNoise(0, t * PerlinMultipler);
    // Noise of 0, 0.5 and 1 becomes -0.25, 0 and 0.25.
    perlinVal = (2 * n - 1) * 0.25f;
    const float y = (StartY + perlinVal) * posMultipler;
    auto* rect = useForUi ? object()->getComponent<engine::UiRect>() : nullptr;
    if (rect) {
        rect->anchoredPosition.y = y;
        if (useScaleAlso) {
            // The offset range of -0.25 to 0.25 becomes 0.375 to 0.625, so a ScaleMultipler of 2
            // pulses around the start scale.
            perlinVal = (perlinVal + 1) / 2;
            transform().setLocalScale(startScale * (perlinVal * ScaleMultipler));
        }
        return;
    }
    engine::Vec3 p = transform().localPosition();
    transform().setLocalPosition({p.x, y, p.z});
}

VELK_REFLECT(smoothRandomNoise, engine::Behaviour) {
    t.field("PerlinMultipler", &smoothRandomNoise::PerlinMultipler)
        .field("posMultipler", &smoothRandomNoise::posMultipler)
        .field("ScaleMultipler", &smoothRandomNoise::ScaleMultipler)
        .field("useForUi", &smoothRandomNoise::useForUi)
        .field("useScaleAlso", &smoothRandomNoise::useScaleAlso)
        .field("perlinVal", &smoothRandomNoise::perlinVal);
}

}  // namespace game
