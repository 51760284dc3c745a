/*
 * Turns the calls of a scene behaviour into messages on the static event hub or into background
 * scene loads. Requests to the hub are fire and forget, except the video question, whose answer a
 * listener writes back into the asking behaviour during the raise. Activation and deactivation
 * bracket the bindings kept in the subscription set. The reflection table at the end exposes the
 * requests and the scene loading by name.
 */
#include "game/core/Velk.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/VelkButtonEvents.h"
#include "game/core/VelkEvents.h"

// A configured call of LoadScene passes one value: a whole number picks by build index, anything else by
// name.
template <>
struct engine::FieldTraits<game::Velk::SceneChoice> {
    static std::string set(game::Velk::SceneChoice& out, const engine::Value& v) {
        if (auto* i = v.as<int>())
            out.buildIndex = *i;
        else
            out.sceneName = v.text();
        return {};
    }
};

namespace game {

void Velk::onEnable() {
    // The binding dispatches virtually, so a derived class only overrides OnButtonClick;
    // subscribing its override as well would run it twice per release. A second activation without
    // a deactivation between would also bind it twice.
    subscribe(VelkButtonEvents::buttonUp, &Velk::OnButtonClick);
}

void Velk::onDisable() {
    unsubscribeAll();
}

void Velk::OnButtonClick(const Sender&, const EventArgs&) {}

// Looked up on first use and again whenever the handle reads empty.
engine::Transform* Velk::thisTrans() {
    if (!thisTrans_P) thisTrans_P = &transform();
    return thisTrans_P.get();
}

engine::RigidBody* Velk::rigidBody() {
    // A missing body is not remembered: each call looks again, so one added later is still found.
    if (!rigidBody_P) rigidBody_P = getComponent<engine::RigidBody>();
    return rigidBody_P.get();
}

bool Velk::CheckAd() {
    if (VelkEvents::CheckIfVideoAvailable.hasHandlers()) {
        // Cleared before asking, so a listener that stays silent counts as a no and an old yes
        // cannot leak through. The raise runs its handlers before it returns, so the slot already
        // holds the answer on the last line.
        isVideoADDAvailable = false;
        VelkEvents::CheckIfVideoAvailable.raise(Sender(this), EventArgs{});
    }
    return isVideoADDAvailable;
}

bool Velk::IsVideoAdAvailable() {
    return CheckAd();
}

void Velk::PlayerSingleShotSound(const std::string& clipName) {
    VelkEvents::PlaySingleShotSound.raise(Sender(clipName), EventArgs{});
}

void Velk::PlayLoopSpound(const std::string& clipName) {
    VelkEvents::PlayLoopSound.raise(Sender(clipName), EventArgs{});
}

void Velk::StopLoopSpound(const std::string& clipName) {
    VelkEvents::StopLoopSound.raise(Sender(clipName), EventArgs{});
}

void Velk::showADD() {
    // The name travels as text, so a listener cannot reach this behaviour through the sender,
    // unlike in CheckAd().
    VelkEvents::showAdd.raise(Sender(object()->name()), EventArgs{});
}

void Velk::ShowVideoReWard() {
    VelkEvents::showVideo.raise(Sender(object()->name()), EventArgs{});
}

void Velk::SubmitScoreToLeaderBoard(std::int32_t score) {
    VelkEvents::silentScoreSubmit.raise(Sender(score), EventArgs{});
}

void Velk::ShowLeaderBoard() {
    VelkEvents::displayLeaderBoard.raise(Sender(), EventArgs{});
}

void Velk::LoadScene(const std::string& sceneName) {
    if (auto* scenes = world().service<engine::SceneManager>())
        scenes->loadSceneAsync(sceneName);
    else
        engine::log::error("no scene manager: cannot load scene '" + sceneName + "'");
}

void Velk::LoadScene(std::int32_t sceneNumber) {
    if (auto* scenes = world().service<engine::SceneManager>())
        scenes->loadSceneAsync(sceneNumber);
    else
        engine::log::error("no scene manager: cannot load scene number " + std::to_string(sceneNumber));
}

void Velk::LoadScene(const SceneChoice& scene) {
    // The index is tested for presence, not for value, so build index 0 is a valid choice. When
    // both are set, the index wins over the name.
    if (scene.buildIndex)
        LoadScene(*scene.buildIndex);
    else if (!scene.sceneName.empty())
        LoadScene(scene.sceneName);
    else
        engine::log::error("LoadScene on '" + object()->name() + "' was called without a scene");
}

VELK_REFLECT(Velk, engine::Behaviour) {
    t.op("PlayerSingleShotSound", &Velk::PlayerSingleShotSound)
        .op("PlayLoopSpound", &Velk::PlayLoopSpound)
        .op("StopLoopSpound", &Velk::StopLoopSpound)
        .op("showADD", &Velk::showADD)
        .op("ShowVideoReWard", &Velk::ShowVideoReWard)
        .op("LoadScene", static_cast<void (Velk::*)(const Velk::SceneChoice&)>(&Velk::LoadScene))
        .op("SubmitScoreToLeaderBoard", &Velk::SubmitScoreToLeaderBoard)
        .op("ShowLeaderBoard", &Velk::ShowLeaderBoard);
}

}  // namespace game
