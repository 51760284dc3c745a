#pragma once
// The level-complete score card: computes the score and coins from the level time, reveals the card's
// figures one per frame, then stores the whole finish with the coins (LevelFinish) and shows its buttons.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/controls/LevelFinish.h"
#include "game/core/Velk.h"

namespace engine {
class UiText;
}

namespace game {

// The reveal step to run next; the order they run in is that of GameEnd::onUpdate, not of the values.
enum class scorecardstates { show_LevelTime, show_RetryCount, show_buttons, show_currency, show_Score, None };

class GameEnd : public Velk {
  public:
    engine::Handle<engine::UiText> finalScore;
    engine::Handle<engine::UiText> bestScore;
    engine::Handle<engine::UiText> ErnedCurrencyText;
    engine::Handle<engine::UiText> LevelTime;
    engine::Handle<engine::UiText> Retrytext;
    engine::Handle<engine::Object> buttonGroup;
    engine::Handle<engine::Object> newSticker;
    scorecardstates presentstate = scorecardstates::show_LevelTime;

    void onStart() override;
    void onUpdate() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    void CalculateScore();
    void HighScore();

    float raceScore() const { return RaceScore; }
    std::int32_t earnedCurrency() const { return EarnedCurrency; }
    bool achievedNewBest() const { return isAchivedNewBest; }

  private:
    LevelFinish finish() const;

    bool isAchivedNewBest = false;
    std::int32_t highScore = 0;
    float RaceScore = 0;
    std::int32_t EarnedCurrency = 0;
};

}  // namespace game
