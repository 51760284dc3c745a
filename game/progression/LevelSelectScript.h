#pragma once
// A level button's click: stores the level's scene name and shows the next step (the control-mode page).
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"

namespace game {

class LevelSelectScript : public Velk {
  public:
    engine::Handle<engine::Object> LoadingScene;

    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    // The scene a level button stands for: its own name when the build holds it, else the name without
    // the "_" that generated buttons put between the world's prefix and the number.
    std::string sceneNameOf(const std::string& buttonName) const;
};

}  // namespace game
