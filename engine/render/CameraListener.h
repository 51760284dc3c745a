#pragma once

namespace engine {

class Camera;

// A behaviour on a camera's object that hears the camera's frame: before culling, then before drawing.
// What it changes on the camera (field of view, position) is what that stage uses.
class CameraListener {
  public:
    virtual ~CameraListener() = default;
    virtual void onPreCull(Camera&) {}
    virtual void onPreRender(Camera&) {}
};

}  // namespace engine
