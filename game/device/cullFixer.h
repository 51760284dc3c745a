#pragma once
// On the main camera: culls with a near-total field of view and draws with the normal one, so objects
// just outside the view are not culled away while the curved world bends them into it.
#include "engine/core/Behaviour.h"
#include "engine/render/CameraListener.h"

namespace game {

class cullFixer : public engine::Behaviour, public engine::CameraListener {
  public:
    static constexpr float kCullFieldOfView = 179;

    // The main camera's field of view on the first frame, restored before every drawing.
    float originalValue = 0;

    void onStart() override;
    void onPreCull(engine::Camera& camera) override;
    void onPreRender(engine::Camera& camera) override;
};

}  // namespace game
