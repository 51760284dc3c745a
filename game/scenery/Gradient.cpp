/*
 * Replaces vertex colours with a blend chosen by height: modifyVertexColors makes up heights for
 * the quad corners and recolour turns them into colours.
 */
#include "game/scenery/Gradient.h"

#include "engine/core/Reflection.h"

namespace game {

std::vector<engine::Color> Gradient::recolour(const std::vector<float>& ys) const {
    std::vector<engine::Color> out;
    if (ys.empty()) return out;
    float bottom = ys[0], top = ys[0];
    for (float y : ys) {
        if (y > top)
            top = y;
        else if (y < bottom)
            bottom = y;
    }
    const float span = top - bottom;
    for (float y : ys) {
        // Heights 2, 3 and 6 give 0, 0.25 and 1. When all heights are equal the span is 0, and
        // every vertex takes bottomColor instead of dividing by zero.
        const float t = span > 0 ? (y - bottom) / span : 0;
        out.push_back({bottomColor.r + (topColor.r - bottomColor.r) * t,
                       bottomColor.g + (topColor.g - bottomColor.g) * t,
                       bottomColor.b + (topColor.b - bottomColor.b) * t,
                       bottomColor.a + (topColor.a - bottomColor.a) * t});
    }
    return out;
}

void Gradient::modifyVertexColors(std::vector<engine::Color>& quadCorners) {
    if (!enabled() || quadCorners.empty()) return;
    // Corners come bottom-left, top-left, top-right, bottom-right, quad after quad.
    std::vector<float> ys;
    // Real positions play no part: each quad gets heights 0, 1, 1, 0, so the full gradient repeats
    // on every quad.
    for (size_t i = 0; i < quadCorners.size(); ++i) ys.push_back((i % 4 == 1 || i % 4 == 2) ? 1.0f : 0.0f);
    quadCorners = recolour(ys);
}

VELK_REFLECT(Gradient, engine::UiMeshEffect) {
    t.field("topColor", &Gradient::topColor).field("bottomColor", &Gradient::bottomColor);
}

}  // namespace game
