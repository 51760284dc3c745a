#pragma once
// A camera: the view the world is drawn from, taken from its object's transform (it looks along +z).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/FrameParams.h"

namespace engine {

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool allowHDR = false;
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;  // draw order among cameras; lower first

    // The enabled camera on an active object tagged "MainCamera", else the first enabled camera (in the
    // order they were enabled), else none. Looks through every live world.
    static Camera* main();
    // The enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // Calls the camera listeners on this object; the render system calls these once a frame.
    void notifyPreCull();
    void notifyPreRender();

    // This camera as the renderer takes it, from the transform and the settings as they are now.
    render::CameraParams params() const;
    // Points a frame at this camera: its camera from params(), and the pre-cull and pre-render callbacks
    // notifying the listeners and re-reading the camera, so what they change is drawn.
    void bindFrame(render::FrameParams& frame);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
