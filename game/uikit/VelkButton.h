#pragma once
// The configurable button: announces every press and release by its object's name (buttonDown, buttonUp)
// and, on a release whose name contains its own, runs one configured action with a click and a buzz.
#include <string>

#include "engine/core/Handle.h"
#include "game/core/Velk.h"
#include "game/core/VelkButtonEvents.h"
#include "game/uikit/ButtonType.h"

namespace engine {
class Object;
}

namespace game {

class VelkButton : public Velk, public VelkButtonEvents {
  public:
    ButtonType SelectedButtonType = ButtonType::EventGenerator;
    engine::Handle<engine::Object> ObjectToActivate;
    engine::Handle<engine::Object> ObjectToDeActivate;
    engine::Handle<engine::Behaviour> behaviour;
    std::string stringValue = "PlayerIndex";
    float DelayInAction = 0;
    std::string levelToLoad;
    std::string velkActionScriptIDName;
    bool canVibrate = true;

    // Binds onButtonDown to buttonUp (and not the base's OnButtonClick: a button acts on its own rule).
    void onEnable() override;
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onSubmit() override;

    // buttonUp handler: a release whose name contains this button's name runs ButtonAction after
    // DelayInAction seconds of game time.
    void onButtonDown(const Sender& sender, const EventArgs& args);
    void onButtonUp(const Sender& sender, const EventArgs& args);
    void ButtonAction();
    void OpenUrl();
    void FbLike();
    void GameLink();

  private:
    // False when the action could not be done (a missing target, a bad number): no buzz then.
    bool perform();

    bool releasing_ = false;  // this button's own release is being raised
};

}  // namespace game
