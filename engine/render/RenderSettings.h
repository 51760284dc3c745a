#pragma once
// A scene's look apart from its objects: ambient light, fog and, optionally, the sky material. One per
// scene; the first enabled one on an active object counts. Without one the renderer's defaults apply (the
// same as a RenderSettings left at its defaults, without a sky).
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/FrameParams.h"
#include "engine/render/MaterialAsset.h"

namespace engine {

class World;

class RenderSettings : public Component {
  public:
    Color ambientLight{0.36f, 0.40f, 0.48f};
    bool fog = true;
    Color fogColor{0.62f, 0.74f, 0.86f};
    float fogStart = 60;  // distance from the camera
    float fogEnd = 400;
    // Drawn behind everything when set; a Sky-shader material ("_Rotation" turns it).
    std::shared_ptr<MaterialAsset> skybox;

    render::FogParams fogParams() const;
    static RenderSettings* find(const World& world);
};

}  // namespace engine
