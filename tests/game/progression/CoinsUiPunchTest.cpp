/*
 * Follows the pickup counter from the event to its label on a stepped clock. Each matching event
 * raises the count and restarts the fade and the clearing delay, so a run of quick pickups adds up
 * and the label empties only after a pause. The fixture's times are sums of frames, so the order
 * of run and pickup calls is the timeline itself.
 */
#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/progression/CoinsUiPunch.h"
#include "game/uikit/VelkTweener.h"
#include "tests/game/uikit/UiKitFixture.h"

namespace {

using game::CoinsUiPunch;
using uikit_test::UiKitWorld;

class CoinPop : public UiKitWorld {
  public:
    void SetUp() override {
        UiKitWorld::SetUp();
        engine::Object* o = world().createObject("CoinCount", canvas);
        // Kept inactive until the label and the tween are set up, so the component does not start
        // with either unset.
        o->setActive(false);
        label = o->addComponent<engine::UiText>();
        auto* tween = o->addComponent<game::VelkTweener>();
        tween->selectedType = game::TweenerType::Scale;
        tween->PlayTweenOnStart = false;
        pop = o->addComponent<CoinsUiPunch>();
        pop->ui = engine::Handle<engine::UiText>(label);
        o->setActive(true);
        frame();
    }
    void pickup(const char* sender = "atomPunch") {
        game::VelkEvents::VelkTweenCall.raise(game::Sender(sender), {});
    }
    // Advances the game clock by `seconds` in frames of 1/100 s.
    void run(double seconds) { frames(static_cast<int>(seconds * 100 + 0.5), 0.01); }

    engine::UiText* label = nullptr;
    CoinsUiPunch* pop = nullptr;
};

TEST_F(CoinPop, ARunOfPickupsCountsUpFadesAtFourTenthsAndClearsHalfASecondAfterTheLast) {
    // At rest the label holds one space and not an empty string.
    EXPECT_EQ(label->text, " ");
    pickup();
    EXPECT_EQ(label->text, "+1");
    run(0.3);
    pickup();
    EXPECT_EQ(label->text, "+2");
    run(0.15);  // 0.45 s after the first pickup: its late fade has begun
    EXPECT_LT(label->fadeAlpha(), 1.0f);
    run(0.15);
    pickup();
    EXPECT_EQ(label->text, "+3");
    run(0.02);
    EXPECT_FLOAT_EQ(label->fadeAlpha(), 1.0f) << "shown again after its 0.01 s fade-in";
    run(0.43);
    // This is 1.05 s into the run but only 0.45 s after the third pickup. A delay still counting
    // from the second pickup, at 0.3 s, would have cleared the count at 0.8 s.
    EXPECT_EQ(pop->count, 3);
    run(0.1);
    EXPECT_EQ(label->text, " ");
    EXPECT_EQ(pop->count, 0);
}

TEST_F(CoinPop, OnlyASenderHoldingTheWholeWordPopsAndReenablingKeepsOneSubscription) {
    pickup("coin_atomPunch_3");
    EXPECT_EQ(pop->count, 1);
    pickup("atomPun");
    EXPECT_EQ(pop->count, 1);
    // The count survives being switched off and on. A second subscription would make the next
    // pickup count twice and give 3.
    pop->object()->setActive(false);
    pop->object()->setActive(true);
    pickup();
    EXPECT_EQ(pop->count, 2) << "exactly one more";
}

}  // namespace
