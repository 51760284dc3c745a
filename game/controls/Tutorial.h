#pragma once
// Starts the ride: on the first two level loads it shows the tutorial and waits for two taps, later it
// starts at once. Then it shows the riding HUD and hides itself.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "game/core/Velk.h"

namespace engine {
class UiImage;
}

namespace game {

class Tutorial : public Velk {
  public:
    engine::Handle<engine::Object> HudMenu;
    engine::Handle<engine::Object> TutorialContainer;
    engine::Handle<engine::UiImage> progressFill;
    // Editor fields the code does not use.
    float rotateSpeed = 0;
    engine::Vec2 rotationBounds;
    float fillSpeed = 0;

    void onCreate() override;
    // Replaces the base steps: the tutorial does not hear button releases.
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

    void OnGameStart(const Sender& sender, const EventArgs& args);
    // Counts this level load.
    void Check();
    void StartGame() {}

    float taps() const { return tapCount; }

    // A desktop (no touch screen) counts Return and Space as taps and says so in the hint.
#ifdef __ANDROID__
    bool desktop = false;
#else
    bool desktop = true;
#endif

  private:
    void sayDesktopHint(engine::Object& container);
    float tapCount = 0;
};

}  // namespace game
