#pragma once
// The level's controller: finds the level's tagged parts, creates what the level lacks (sound controller,
// HUD, the rider and bike), starts the world's ambient loop, re-arms fall zones and obstacles after each
// respawn, and winds the bike down on completion.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/Velk.h"

namespace engine {
class Template;
}

namespace game {

class GameController : public Velk {
  public:
    // The controller that became active last; nothing reads it.
    static inline engine::Handle<GameController> Static;
    static inline bool isGameEnd = false;  // cleared when a controller is created; nothing else uses it

    bool isGameStarted = false;                                      // declared; nothing uses it
    std::vector<engine::Handle<engine::Behaviour>> ScriptsToEnable;  // declared; nothing uses it
    std::shared_ptr<engine::Template> SoundControllerTemplate;
    std::shared_ptr<engine::Template> UiTemplate;
    std::vector<std::shared_ptr<engine::Template>> PlayersTemplates;  // one per rider, by "PlayerIndex"
    engine::Handle<engine::Object> Player;
    engine::Handle<engine::Transform> StartPoint;
    std::vector<engine::Handle<engine::Object>> FallDownCollider;
    std::vector<engine::Handle<engine::Object>> Obstacles;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void OnGameComplete(const Sender& sender, const EventArgs& args);
    void OnPlayerRespawn(const Sender& sender, const EventArgs& args);

    const std::string& levelName() const { return LevelName; }

  private:
    bool sceneHasComponentNamed(const std::string& typeName) const;
    engine::Object* createFromTemplate(const std::shared_ptr<engine::Template>& tmpl, const char* what);
    void createPlayer();

    std::string LevelName;
};

}  // namespace game
