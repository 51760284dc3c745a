#pragma once
// The menu scene's named tween groups: raising a name on PlayMenuTween plays every group whose name
// contains it, and each play reverses the group's last motion (a panel that slid in slides out).
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "game/core/Velk.h"

namespace game {

class VelkTweener;

struct MenuTween {
    std::string MenuName;
    std::vector<engine::Handle<VelkTweener>> tweens;

    void PlayTween();
};

class MenusTweenHolder : public Velk {
  public:
    std::vector<MenuTween> MenuTweens;

    void onEnable() override;
    void PlayMenuTween(const Sender& sender, const EventArgs& args);
};

}  // namespace game

VELK_DECLARE_RECORD(game::MenuTween)
