#pragma once
// The level's interface: switches the tutorial, riding HUD, pause menu, level-complete and game-over panels
// in answer to the ride's events, runs the level clock and the try counter, handles the HUD and pause-menu
// buttons, and on completion unlocks the world's next level and publishes the level time for the score card.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"

namespace engine {
class UiText;
}

namespace game {

class VelkTimer;

class INGameUI : public Velk {
  public:
    // The level time of the last completed level, in seconds; read by the score card.
    static inline float currentRaceTime = 0;

    engine::Handle<engine::Object> HUD;
    // Left empty in a shared template: the level's own tutorial panel is found when the HUD is created.
    engine::Handle<engine::Object> TutorialMenu;
    engine::Handle<engine::Object> ResumeMenu;
    engine::Handle<engine::Object> LevelCompleteMenu;
    engine::Handle<engine::Object> GameOverMenu;
    engine::Handle<VelkTimer> MagnetTimer;
    engine::Handle<engine::Object> SpeakerOn;   // the face that turns the sound on, shown while muted
    engine::Handle<engine::Object> SpeakerOff;  // the face that mutes, shown while the sound is on
    engine::Handle<engine::UiText> RetryCountText;
    engine::Handle<engine::UiText> LevelTime;
    float startGameTime = 0;  // seconds since the level loaded when the clock started
    float timeUpdate = 0;     // seconds since the level loaded when the clock text was last written

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFixedUpdate() override;
    void onUpdate() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    void OnGameStart(const Sender& sender, const EventArgs& args);
    void OnGameEnd(const Sender& sender, const EventArgs& args);
    void OnGameComplete(const Sender& sender, const EventArgs& args);

    // Writes the level clock, at most every tenth of a second; driven by the physics step, so it stands
    // still while the game is paused.
    void Time_IngameCount();
    // Starts the magnet countdown for 20 seconds; for a scene control to call.
    void magnetTimerExample();

  private:
    void disableAllAtaStart();
    void showSpeaker(bool soundOn);
    void showInterstitial();
    float sinceLevelLoad() const;
};

}  // namespace game
