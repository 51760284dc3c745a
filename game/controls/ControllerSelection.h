#pragma once
// The control-mode page before a level: tilt or touch, stored under "Controller"; then the loading view.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"

namespace game {

class ControllerSelection : public Velk {
  public:
    engine::Handle<engine::Object> LevelSelection;  // declared; not used
    engine::Handle<engine::Object> LoadingScreen;

    void OnButtonClick(const Sender& sender, const EventArgs& args) override;
    void LoadingScene();
};

}  // namespace game
