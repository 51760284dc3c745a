#pragma once
// The splash scenes' behaviours. SplashScreen loads the scene after the splash in the build order at once
// and fills a bar with the load's progress; Splash loads "MainMenu" after a second. On both, the device
// back key quits.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class AsyncLoad;
class UiImage;
}  // namespace engine

namespace game {

class SplashScreen : public engine::Behaviour {
  public:
    engine::Handle<engine::UiImage> LoadingBar;

    void onStart() override;
    void onUpdate() override;
    void loadMenuLevel();

  private:
    std::shared_ptr<engine::AsyncLoad> async;
    bool isLoaded = false;
};

class Splash : public engine::Behaviour {
  public:
    void onStart() override;
    void onUpdate() override;
    void load();
};

}  // namespace game
