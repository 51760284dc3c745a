#pragma once
// A full-screen effect on the camera's object. Switched with the behaviour's enabled flag (the scenes'
// quality switch does that); the render system asks each enabled one to fill in its part of the frame.
#include "engine/core/Behaviour.h"
#include "engine/render/FrameParams.h"

namespace engine {

class CameraEffect : public Behaviour {
  public:
    virtual void apply(render::EffectParams& effects) const = 0;

  protected:
    CameraEffect() = default;
};

}  // namespace engine
