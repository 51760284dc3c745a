#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

// Base of effects that rewrite a widget's vertex colours (gradients, shadows of colour). The renderer
// asks the widget's UiGraphic for its vertexColors, which passes them through each effect on the object.
class UiMeshEffect : public Behaviour {
  public:
    // quadCorners: bottom-left, top-left, top-right, bottom-right.
    virtual void modifyVertexColors(std::vector<Color>& quadCorners) { (void)quadCorners; }

  protected:
    UiMeshEffect() = default;
};

}  // namespace engine
