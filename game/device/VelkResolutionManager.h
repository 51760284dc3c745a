#pragma once
// Picks, once per run, the rendering resolution and whether the costly visual effects are affordable on
// this device (screen size and memory), sets the quality level to match and publishes the choice in
// VelkEvents::isEffectsEnabled for the scenes' QualityManager.
#include "engine/core/Behaviour.h"
#include "engine/platform/Screen.h"

namespace game {

class VelkResolutionManager : public engine::Behaviour {
  public:
    // Set by the first manager to reach its first frame; later scenes keep the decision it took.
    static inline bool OnlyOnce = false;

    // Devices with less memory than this never run the effects.
    static constexpr int kMinEffectsMemoryMB = 2048;

    struct Choice {
        int width = 0;
        int height = 0;
        bool effects = false;
    };
    // The resolution (always full screen) and effects flag for a screen of w x h pixels held this way.
    static Choice chooseResolution(int w, int h, engine::ScreenOrientation orientation);

    void onEnable() override;
    void onStart() override;
};

}  // namespace game
