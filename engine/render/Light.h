#pragma once
// The sun: a directional light shining along its object's forward axis. The first enabled light on an
// active object lights the world; the ambient light is the scene's RenderSettings.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/FrameParams.h"

namespace engine {

class World;

class Light : public Component {
  public:
    Color color{1.0f, 0.96f, 0.88f};
    float intensity = 1;
    bool shadows = true;  // drawn at quality 1 only
    float shadowStrength = 0.6f;
    float shadowDistance = 60;

    render::LightParams params() const;
    static Light* find(const World& world);
};

}  // namespace engine
