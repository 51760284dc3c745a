#include "game/controls/GameEnd.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/ui/UiText.h"
#include "game/audio/LoopSounds.h"
#include "game/controls/INGameUI.h"
#include "game/controls/LevelFinish.h"
#include "game/controls/ScoreCard.h"
#include "game/core/PrefKeys.h"
#include "game/core/VelkEvents.h"

namespace game {

// The names are listed in the order of the enumerators, and a change to one list needs the same
// change in the other.
VELK_ENUM(scorecardstates, "show_LevelTime", "show_RetryCount", "show_buttons", "show_currency", "show_Score",
          "None")

namespace {
void setText(const engine::Handle<engine::UiText>& t, const std::string& s) {
    if (engine::UiText* text = t.get()) text->text = s;
}
void setActive(const engine::Handle<engine::Object>& o, bool active) {
    if (engine::Object* obj = o.get()) obj->setActive(active);
}
}  // namespace

void GameEnd::onStart() {
    presentstate = scorecardstates::show_LevelTime;
    // Hidden until the final reveal step, whatever state the scene saved them in.
    setActive(buttonGroup, false);
    setActive(newSticker, false);
    PlayerSingleShotSound("GameEnd");
    // Must run before HighScore, which compares the RaceScore computed here.
    CalculateScore();
    HighScore();
    StopLoopSpound(LoopSounds::EngineSound);
}

void GameEnd::CalculateScore() {
    const float t = INGameUI::currentRaceTime;
    RaceScore = ScoreCard::raceScore(t);
    // The coins depend on the score as well as the time, so the score comes first.
    EarnedCurrency = ScoreCard::earnedCurrency(RaceScore, t);
}

LevelFinish GameEnd::finish() const {
    return {world().sceneName, INGameUI::currentRaceTime, engine::mathf::roundToInt(RaceScore),
            EarnedCurrency};
}

void GameEnd::HighScore() {
    // Only shown here: the best score is stored with the rest of the finish when the coins are credited.
    const LevelFinish::Stored best = finish().preview();
    isAchivedNewBest = best.newBestScore;
    highScore = best.bestScore;
}

void GameEnd::onUpdate() {
    switch (presentstate) {
        case scorecardstates::show_LevelTime:
            setText(LevelTime, ScoreCard::floatText(INGameUI::currentRaceTime));
            presentstate = scorecardstates::show_RetryCount;
            break;
        case scorecardstates::show_RetryCount:
            if (RetryCountLeft >= TotalRetryCount) RetryCountLeft = TotalRetryCount;
            setText(Retrytext, std::to_string(RetryCountLeft));
            presentstate = scorecardstates::show_Score;
            break;
        case scorecardstates::show_Score:
            setText(finalScore, ScoreCard::floatText(RaceScore));
            setText(bestScore, std::to_string(highScore));
            presentstate = scorecardstates::show_currency;
            break;
        case scorecardstates::show_currency:
            setText(ErnedCurrencyText, std::to_string(EarnedCurrency));
            presentstate = scorecardstates::show_buttons;
            break;
        case scorecardstates::show_buttons: {
            finish().commit();
            if (isAchivedNewBest) setActive(newSticker, true);
            setActive(buttonGroup, true);
            VelkEvents::showAdd.raise();
            presentstate = scorecardstates::None;
            break;
        }
        case scorecardstates::None:
            break;
    }
}

void GameEnd::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string name = sender.text();
    if (name == "PlayAgain") {
        // Loading the running scene's own name starts the same level again.
        LoadScene(world().sceneName);
        object()->setActive(false);
    } else if (name == "MainMenu") {
        LoadScene(std::string("MainMenu"));
    }
    // "FB" does nothing.
}

VELK_REFLECT(GameEnd, Velk) {
    t.field("finalScore", &GameEnd::finalScore)
        .field("bestScore", &GameEnd::bestScore)
        .field("ErnedCurrencyText", &GameEnd::ErnedCurrencyText)
        .field("LevelTime", &GameEnd::LevelTime)
        .field("Retrytext", &GameEnd::Retrytext)
        .field("buttonGroup", &GameEnd::buttonGroup)
        .field("newSticker", &GameEnd::newSticker)
        .field("presentstate", &GameEnd::presentstate)
        .op("CalculateScore", &GameEnd::CalculateScore)
        .op("HighScore", &GameEnd::HighScore);
}

}  // namespace game
