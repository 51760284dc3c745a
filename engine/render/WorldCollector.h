#pragma once
// Reads what a world looks like into one frame for the renderer: the main camera with its effects, the
// sun, the scene's render settings and sky, the quality level, the shader globals and every enabled
// MeshRenderer.
#include "engine/render/FrameParams.h"
#include "engine/render/SceneDrawList.h"

namespace engine {

class Camera;
class World;

class WorldCollector {
  public:
    // The main camera of this world: the enabled one tagged "MainCamera", else the first enabled one.
    static Camera* mainCamera(const World& world);
    // Sets the frame's camera and the notifications of its listeners alone (a frame nothing draws);
    // returns the camera, null when the world has none.
    static Camera* bindCamera(World& world, render::FrameParams& frame);

    // Fills `frame` (size and target are left to the caller) and `scene`. The draw list points into the
    // world's renderers and materials: use it before the world changes.
    static void collect(World& world, render::FrameParams& frame, render::SceneDrawList& scene);
};

}  // namespace engine
