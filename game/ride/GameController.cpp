#include "game/ride/GameController.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/Template.h"
#include "game/audio/LoopSounds.h"
#include "game/audio/SoundController.h"
#include "game/core/PrefKeys.h"
#include "game/core/ReplayStart.h"
#include "game/core/VelkEvents.h"
#include "game/core/VelkHelper.h"
#include "game/ghost/GhostRace.h"
#include "game/ride/bikeController.h"

namespace game {

namespace {
constexpr float kWindDownSeconds = 1;
constexpr char kLevelUiTemplate[] = "LevelUI";
}  // namespace

void GameController::onCreate() {
    engine::World& w = world();
    FallDownCollider.clear();
    for (engine::Object* o : w.findAllWithTag("FallDownCollider")) FallDownCollider.emplace_back(o);
    Obstacles.clear();
    for (engine::Object* o : w.findAllWithTag("Obstacle")) Obstacles.emplace_back(o);
    if (engine::Object* start = w.findWithTag("StartSpawnPoint")) StartPoint = &start->transform();

    // The rider passes into a fall zone and is reported, never bounced off it.
    for (auto& zone : FallDownCollider) {
        if (!zone) continue;
        zone->setActive(true);
        if (auto* c = zone->getComponent<engine::Collider>()) {
            c->setEnabled(true);
            c->setIsTrigger(true);
        }
    }
    // Puts the clock back to normal speed for the new level. ObjectCreatorOnScene also depends on
    // this, as it creates nothing unless the scale is exactly 1.
    w.time().timeScale = 1;
    isGameEnd = false;

    if (!w.findObjectOfType<SoundController>())
        createFromTemplate(SoundControllerTemplate, "sound controller");
    // The HUD is found by its registered name, so the level controller does not depend on its code. A level
    // that names no template of its own gets the game's shared one.
    if (!sceneHasComponentNamed("INGameUI")) {
        // A template set on the level wins over the shared one. Without a scene manager UiTemplate
        // stays null, and createFromTemplate logs the warning.
        if (!UiTemplate)
            if (auto* scenes = w.service<engine::SceneManager>())
                UiTemplate = scenes->loadTemplate(kLevelUiTemplate);
        createFromTemplate(UiTemplate, "in-level HUD");
    }
    GhostRace::create(w);
    createPlayer();
    LevelName = w.sceneName;
}

// Matches through reflection, so a component of a derived type counts too. Destroyed and inactive
// objects are passed over, but a disabled component on an active object still counts. An
// unregistered name gives false, which makes onCreate try to build the HUD.
bool GameController::sceneHasComponentNamed(const std::string& typeName) const {
    const engine::TypeInfo* type = engine::Registry::instance().find(typeName);
    if (!type) return false;
    for (auto& o : world().objects())
        if (!o->isDestroyed() && o->activeInHierarchy())
            for (auto& c : o->components())
                if (const engine::TypeInfo* ct = c->typeInfo(); ct && ct->isA(type)) return true;
    return false;
}

// A missing template is a warning and a null result, not a failure: onCreate ignores the result
// and the level starts without that part.
engine::Object* GameController::createFromTemplate(const std::shared_ptr<engine::Template>& tmpl,
                                                   const char* what) {
    if (!tmpl || !tmpl->root()) {
        engine::log::warning(std::string("the level has no ") + what +
                             " and GameController has no template for one");
        return nullptr;
    }
    return world().instantiate(*tmpl->root());
}

void GameController::createPlayer() {
    if (engine::Object* existing = world().findWithTag("Player")) {
        Player = existing;
        return;
    }
    if (PlayersTemplates.empty()) {
        engine::log::error(
            "the level has no object tagged \"Player\" and GameController has no rider templates");
        return;
    }
    int i = ReplayStart::rider();
    if (i < 0 || i >= static_cast<int>(PlayersTemplates.size()) || !PlayersTemplates[i] ||
        !PlayersTemplates[i]->root()) {
        engine::log::error("no rider template for \"PlayerIndex\" " + std::to_string(i) +
                           "; using the first");
        i = 0;
        if (!PlayersTemplates[0] || !PlayersTemplates[0]->root()) return;
    }
    const engine::Object& tmpl = *PlayersTemplates[i]->root();
    const engine::Vec3 at = StartPoint ? StartPoint->position() : tmpl.transform().position();
    if (!StartPoint) engine::log::warning("the level has no object tagged \"StartSpawnPoint\"");
    Player = world().instantiate(tmpl, at, tmpl.transform().rotation());
}

void GameController::onEnable() {
    Velk::onEnable();
    subscribe(VelkEvents::OnPlayerRespawn, &GameController::OnPlayerRespawn);
    subscribe(VelkEvents::OnGameComplete, &GameController::OnGameComplete);
    Static = this;
}

void GameController::onDisable() {
    Velk::onDisable();
}

// Order decides when a name holds several of the words: "ForestAirport" gets the airport loop. The
// search is case-sensitive, and a name with none of the three starts no loop.
void GameController::onStart() {
    // The first world whose name the level's carries wins.
    if (LevelName.find("Airport") != std::string::npos)
        PlayLoopSpound(LoopSounds::AirportLevel);
    else if (LevelName.find("Forest") != std::string::npos)
        PlayLoopSpound(LoopSounds::ForestLevel);
    else if (LevelName.find("Water") != std::string::npos)
        PlayLoopSpound(LoopSounds::WaterLevel);
}

void GameController::OnGameComplete(const Sender&, const EventArgs&) {
    engine::log::detail("Done");
    VelkEvents::VelkActionCall.raise(Sender("StopLoopSound"));
    engine::Object* player = Player.get();
    if (!player) return;
    if (auto* bike = player->getComponent<bikeController>()) bike->setEnabled(false);
    engine::Handle<engine::RigidBody> body(player->getComponent<engine::RigidBody>());
    engine::Handle<bikeController> bike(player->getComponent<bikeController>());
    // The bike rolls on for a moment before it is stopped, and then it stays stopped.
    startRoutine(VelkHelper::waitThenCallback(kWindDownSeconds, [body, bike] {
        if (bikeController* b = bike.get())
            b->holdStill();
        else if (engine::RigidBody* b = body.get())
            b->setVelocity({});
    }));
}

// Works through the lists gathered in onCreate, so an object tagged after that is not re-armed
// here. Both the object and its collider are switched on, since either may have been turned off.
void GameController::OnPlayerRespawn(const Sender&, const EventArgs&) {
    for (auto& zone : FallDownCollider) {
        if (!zone) continue;
        zone->setActive(true);
        if (auto* c = zone->getComponent<engine::Collider>()) c->setEnabled(true);
    }
    // An obstacle the rider hit had its collider switched off.
    for (auto& obstacle : Obstacles) {
        if (!obstacle) continue;
        obstacle->setActive(true);
        if (auto* c = obstacle->getComponent<engine::Collider>()) c->setEnabled(true);
    }
}

VELK_REFLECT(GameController, Velk) {
    // onCreate clears and refills FallDownCollider and Obstacles whatever they held before, but
    // StartPoint keeps its earlier value when no tagged object is found.
    t.field("isGameStarted", &GameController::isGameStarted)
        .field("ScriptsToEnable", &GameController::ScriptsToEnable)
        .field("SoundControllerTemplate", &GameController::SoundControllerTemplate)
        .field("UiTemplate", &GameController::UiTemplate)
        .field("PlayersTemplates", &GameController::PlayersTemplates)
        .field("Player", &GameController::Player)
        .field("StartPoint", &GameController::StartPoint)
        .field("FallDownCollider", &GameController::FallDownCollider)
        .field("Obstacles", &GameController::Obstacles);
}

}  // namespace game
