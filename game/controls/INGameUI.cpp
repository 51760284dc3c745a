#include "game/controls/INGameUI.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdsManager.h"
#include "game/controls/ScoreCard.h"
#include "game/controls/Tutorial.h"
#include "game/controls/VelkTimer.h"
#include "game/core/PrefKeys.h"
#include "game/core/VelkButtonEvents.h"
#include "game/core/VelkEvents.h"
#include "game/editor/CustomLevels.h"

namespace game {

namespace {
// Seconds between rewrites of the clock text.
constexpr float kClockPeriod = 0.1f;
constexpr float kMagnetSeconds = 20;

void setActive(const engine::Handle<engine::Object>& o, bool active) {
    if (engine::Object* obj = o.get()) obj->setActive(active);
}
}  // namespace

float INGameUI::sinceLevelLoad() const {
    return static_cast<float>(time().timeSinceLevelLoad);
}

void INGameUI::onCreate() {
    // The search includes inactive objects, so a tutorial panel that was saved hidden is still
    // found. A panel assigned in the scene takes precedence.
    if (!TutorialMenu)
        if (auto* tutorial = world().findObjectOfType<Tutorial>(true)) TutorialMenu = tutorial->object();
    setActive(TutorialMenu, true);
    setActive(HUD, false);
    setActive(LevelCompleteMenu, false);
    setActive(ResumeMenu, false);
}

void INGameUI::onEnable() {
    subscribe(VelkEvents::OnGameComplete, &INGameUI::OnGameComplete);
    subscribe(VelkEvents::OnGameStart, &INGameUI::OnGameStart);
    subscribe(VelkEvents::OnGameEnd, &INGameUI::OnGameEnd);
    disableAllAtaStart();
    Velk::onEnable();
    // Pausing sets the time scale to 0, and the Retry and Mainmenu buttons don't put it back; this
    // line gets time moving when a level's interface is enabled.
    world().time().timeScale = 1;
    setActive(TutorialMenu, true);
    // The listener's volume outlives the scene, so the switch starts showing what it is.
    showSpeaker(engine::AudioListener::volume() > 0);
}

void INGameUI::onDisable() {
    Velk::onDisable();
    if (auto* events = world().service<engine::EventSystem>()) events->setKeysMoveFocus(true);
}

void INGameUI::disableAllAtaStart() {
    setActive(LevelCompleteMenu, false);
    setActive(HUD, false);
    setActive(ResumeMenu, false);
}

void INGameUI::onStart() {
    // A first reference for the clock, replaced when the game start event arrives.
    startGameTime = sinceLevelLoad();
}

void INGameUI::onFixedUpdate() {
    Time_IngameCount();
}

void INGameUI::Time_IngameCount() {
    const float now = sinceLevelLoad();
    // The text is rewritten only once a tenth of a second has passed since the last write, which
    // spares building a string on each physics step.
    if (now - timeUpdate < kClockPeriod) return;
    // The clock counts from the start reading, not from the load: with a start at 2 s and now at
    // 12.3 s it is given 10.3 s.
    if (engine::UiText* clock = LevelTime.get()) clock->text = ScoreCard::clockText(now - startGameTime);
    timeUpdate = now;
}

void INGameUI::onUpdate() {
    if (engine::UiText* tries = RetryCountText.get())
        tries->text = std::to_string(RetryCountLeft) + " / " + std::to_string(TotalRetryCount);
    const bool riding = HUD && HUD->activeSelf();
    const bool paused = ResumeMenu && ResumeMenu->activeSelf();
    if (const engine::Input* in = world().service<engine::Input>();
        in && (riding || paused) &&
        (in->getKeyUp(engine::Key::Escape) || in->getKeyDown(engine::Key::P) ||
         in->getPadButtonDown(engine::PadButton::Start)))
        // As the button's own release: its click sound and every listener hear it.
        VelkButtonEvents::buttonUp.raise(Sender(riding ? "Pause" : "Resume"), EventArgs{});
    // The arrows ride the bike; they move the buttons' focus only while a card is up instead of the HUD.
    if (auto* events = world().service<engine::EventSystem>()) events->setKeysMoveFocus(!riding);
}

void INGameUI::OnGameStart(const Sender&, const EventArgs&) {
    setActive(HUD, true);
    setActive(LevelCompleteMenu, false);
    setActive(ResumeMenu, false);
    // Restarts the clock, so time spent before the ride, such as on the tutorial, isn't counted.
    startGameTime = sinceLevelLoad();
}

void INGameUI::OnGameEnd(const Sender&, const EventArgs&) {
    setActive(HUD, false);
    setActive(ResumeMenu, false);
    setActive(LevelCompleteMenu, false);
    setActive(GameOverMenu, true);
}

void INGameUI::OnGameComplete(const Sender&, const EventArgs&) {
    engine::log::detail("yeah");
    setActive(HUD, false);
    setActive(LevelCompleteMenu, true);
    currentRaceTime = sinceLevelLoad() - startGameTime;
}

void INGameUI::showSpeaker(bool soundOn) {
    // Each face shows what a click will do, so the "on" face is visible while the sound is off.
    setActive(SpeakerOn, !soundOn);
    setActive(SpeakerOff, soundOn);
}

void INGameUI::showInterstitial() {
    // Without a live ad manager the button does the rest of its work all the same.
    if (AdsManager* ads = AdsManager::instacne.get()) ads->showIntertialAd();
}

void INGameUI::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string name = sender.text();
    auto& t = world().time();
    if (name == "Pause") {
        showInterstitial();
        setActive(ResumeMenu, true);
        setActive(HUD, false);
        // Stops scaled time and with it the level clock; Resume sets the scale back to 1.
        t.timeScale = 0;
    } else if (name == "Resume") {
        setActive(ResumeMenu, false);
        setActive(HUD, true);
        t.timeScale = 1;
    } else if (name == "Retry" || name == "Restart") {
        showInterstitial();
        LoadScene(world().sceneName);
        // Marks the coming load as a restart; the Mainmenu branch leaves the flag alone.
        GameRestart = true;
    } else if (name == "Mainmenu") {
        showInterstitial();
        LoadScene(std::string("MainMenu"));
    } else if (name == "SoundON") {
        // The event asks for the change of sound; the next line only swaps the speaker faces to
        // match.
        VelkEvents::playSound.raise();
        showSpeaker(true);
    } else if (name == "SoundOFF") {
        VelkEvents::MuteSound.raise();
        showSpeaker(false);
    }
}

void INGameUI::magnetTimerExample() {
    // Does nothing when no timer is assigned or it no longer exists.
    if (VelkTimer* timer = MagnetTimer.get()) timer->StartTimer(kMagnetSeconds);
}

VELK_REFLECT(INGameUI, Velk) {
    t.field("HUD", &INGameUI::HUD)
        .field("TutorialMenu", &INGameUI::TutorialMenu)
        .field("ResumeMenu", &INGameUI::ResumeMenu)
        .field("LevelCompleteMenu", &INGameUI::LevelCompleteMenu)
        .field("GameOverMenu", &INGameUI::GameOverMenu)
        .field("MagnetTimer", &INGameUI::MagnetTimer)
        .field("SpeakerOn", &INGameUI::SpeakerOn)
        .field("SpeakerOff", &INGameUI::SpeakerOff)
        .field("RetryCountText", &INGameUI::RetryCountText)
        .field("LevelTime", &INGameUI::LevelTime)
        .field("startGameTime", &INGameUI::startGameTime)
        .field("timeUpdate", &INGameUI::timeUpdate)
        .op("Time_IngameCount", &INGameUI::Time_IngameCount)
        .op("magnetTimerExample", &INGameUI::magnetTimerExample);
}

}  // namespace game
