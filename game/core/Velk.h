#pragma once
// The common base of the game's scene behaviours: cached access to its own transform and physics body,
// the button release handler, one-line requests to the event hub, scene loading, and the game-wide statics.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/VelkEvent.h"

namespace engine {
class RigidBody;
}

namespace game {

class Velk : public engine::Behaviour {
  public:
    // Game-wide, for the whole run and across scene loads.
    static inline bool GameRestart = false;     // the player asked to play the same level again
    static inline float PlayerHealth = 0;       // declared; nothing reads or writes it
    static inline bool Reverse = false;         // declared; nothing reads or writes it
    static inline std::int32_t BounsCoins = 0;  // declared; nothing reads or writes it
    // Respawns used in the current level: despite the name it counts up, towards TotalRetryCount.
    static inline std::int32_t RetryCountLeft = 0;
    static inline std::int32_t TotalRetryCount = 5;
    static inline engine::Handle<engine::Transform> PlayerTrans;  // declared; nothing reads or writes it

    // The activation step binds OnButtonClick to the button release event; the deactivation step undoes
    // that and every other binding made through subscribe(). A derived class that overrides either runs
    // the base step too, unless it means to replace it.
    void onEnable() override;
    void onDisable() override;

    // A button was released; the sender is its object's name. Nothing in the base.
    virtual void OnButtonClick(const Sender& sender, const EventArgs& args);

    // The own transform and the own physics body (null without one), cached.
    engine::Transform* thisTrans();
    engine::RigidBody* rigidBody();

    // Reading asks CheckIfVideoAvailable with this behaviour as the sender; a listener answers by
    // calling the setter on the sender before it returns. With no listener the last answer stands.
    bool IsVideoAdAvailable();
    void IsVideoAdAvailable(bool available) { isVideoADDAvailable = available; }

    // Requests to the hub; the sender is the given name or number.
    void PlayerSingleShotSound(const std::string& clipName);
    void PlayLoopSpound(const std::string& clipName);
    void StopLoopSpound(const std::string& clipName);
    // Interstitial and rewarded video requests, sent with this object's name.
    void showADD();
    void ShowVideoReWard();
    void SubmitScoreToLeaderBoard(std::int32_t score);
    void ShowLeaderBoard();

    // Background loads through the world's scene manager; the scene replaces this one when it is ready.
    void LoadScene(const std::string& sceneName);
    void LoadScene(std::int32_t sceneNumber);
    // A scene as a configured call names it: a whole number is a build index, anything else a name.
    struct SceneChoice {
        std::optional<int> buildIndex;
        std::string sceneName;
    };
    void LoadScene(const SceneChoice& scene);

  protected:
    // Adds a handler of this behaviour to an event; the deactivation step removes it again.
    template <class C>
    void subscribe(VelkEvent& event, Handler<C> method) {
        if (C* self = receiverAs<C>()) subscriptions_.add(event, self, method);
    }
    // Removes the last such binding now.
    template <class C>
    void unsubscribe(VelkEvent& event, Handler<C> method) {
        if (C* self = receiverAs<C>()) subscriptions_.remove(event, self, method);
    }
    // Removes every binding made through subscribe() that is still standing.
    void unsubscribeAll() { subscriptions_.clear(); }

  private:
    template <class C>
    C* receiverAs() {
        static_assert(std::is_base_of_v<Velk, C>, "subscribe a method of this behaviour's own class");
        C* self = dynamic_cast<C*>(this);
        if (!self) engine::log::error("a behaviour subscribed a method of a class it is not");
        return self;
    }
    bool CheckAd();

    engine::Handle<engine::Transform> thisTrans_P;
    engine::Handle<engine::RigidBody> rigidBody_P;
    bool isVideoADDAvailable = false;  // the answer slot of the availability question
    EventSubscriptions subscriptions_;
};

}  // namespace game
