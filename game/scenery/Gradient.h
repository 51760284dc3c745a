#pragma once
// Recolours an interface element's vertices from bottomColor at its lowest to topColor at its highest.
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/UiMeshEffect.h"

namespace game {

class Gradient : public engine::UiMeshEffect {
  public:
    engine::Color topColor = engine::Color::white();
    engine::Color bottomColor{0, 0, 0, 1};

    void modifyVertexColors(std::vector<engine::Color>& quadCorners) override;
    // The colours of vertices at these heights: each one's own colour is replaced, not tinted.
    std::vector<engine::Color> recolour(const std::vector<float>& heights) const;
};

}  // namespace game
