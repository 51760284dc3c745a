#pragma once
// The level selection's offer to complete the next level for a video. Its info text is a template with
// "#####" where the level goes: activation fills it in, deactivation puts the placeholder back.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"

namespace engine {
class UiText;
}

namespace game {

class videoUnlockLevel : public Velk {
  public:
    static inline const std::string Placeholder = "#####";

    engine::Handle<engine::UiText> infoText;
    engine::Handle<engine::UiText> buttonText;
    engine::Handle<engine::Object> LevelSelMenu;

    void onEnable() override;
    void onDisable() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    // For the video service to call once a video was watched to the end: three stars for the offered level,
    // and the offer moves on to the one after it.
    void OnVideoWatched();

    const std::string& offeredLevel() const { return nextLevel; }

  private:
    void backToLevelSelection();
    std::string nextLevel;
};

}  // namespace game
