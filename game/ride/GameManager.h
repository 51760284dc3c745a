#pragma once
// A simpler start-up behaviour: creates the rider and bike when the level has none, and listens to the
// game's start and end without acting on them.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/VelkEvent.h"

namespace engine {
class Template;
}

namespace game {

class GameManager : public engine::Behaviour {
  public:
    std::vector<std::shared_ptr<engine::Template>> playerTemplates;  // one per rider, by "PlayerIndex"
    engine::Handle<engine::Object> Player;

    void onEnable() override;
    void onDisable() override;

    void GameStart(const Sender&, const EventArgs&) {}
    void GameEnd(const Sender&, const EventArgs&) {}

  private:
    EventSubscriptions subscriptions_;
};

}  // namespace game
