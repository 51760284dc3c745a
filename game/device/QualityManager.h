#pragma once
// Switches a scene's optional visual effects and the main camera's HDR by the device's effects flag, and
// keeps doing so while the automatic quality changes that flag.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class QualityManager : public engine::Behaviour {
  public:
    // The scene's optional effects (bloom, blur, colour curves, ...), set in the scene file.
    std::vector<engine::Handle<engine::Behaviour>> Effects;

    static constexpr int kSceneFrameRate = 40;
    // With effects the far plane opens up to show the distant scenery they light.
    static constexpr float kEffectsFarClip = 4000;

    void onStart() override;
    // Lets the automatic quality watch the frames, and follows the effects flag when it changes it.
    void onUpdate() override;

  private:
    void applyEffects();
    bool applied_ = false;
};

}  // namespace game
