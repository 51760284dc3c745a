/*
 * Runs the countdown display frame by frame and checks its text, fill bar and visibility. The
 * fixture wires a timer to its container, count and bar, and the tests move time on by whole
 * frames of a sixtieth of a second. Time is the world's scaled time, so a pause holds the timer
 * still.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/controls/VelkTimer.h"

using namespace engine;
using game::VelkTimer;

namespace {

class Timer : public testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;
    void SetUp() override {
        World& w = engine.world();
        Object* o = w.createObject("MagnetTimer");
        // The object stays inactive while the component is added and its references are set, so
        // the timer is first activated with them in place.
        o->setActive(false);
        container = w.createObject("Container", o);
        count = w.createObject("Count", container)->addComponent<UiText>();
        fill = w.createObject("Fill", container)->addComponent<UiImage>();
        timer = o->addComponent<VelkTimer>();
        timer->Container = container;
        timer->Count = count;
        timer->fillImage = fill;
        o->setActive(true);
        engine.frame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame count; plain truncation could lose a frame when a
    // quotient such as 14.6 / kFrame lands just under 876.
    void seconds(double s) { engine.run(static_cast<int>(s / kFrame + 0.5), kFrame); }

    Engine engine;
    Object* container = nullptr;
    UiText* count = nullptr;
    UiImage* fill = nullptr;
    VelkTimer* timer = nullptr;
};

}  // namespace

TEST_F(Timer, CountsDownAndHidesAtTheEnd) {
    EXPECT_FALSE(container->activeSelf()) << "hidden until started";
    timer->StartTimer(20);
    EXPECT_TRUE(container->activeSelf());
    engine.frame(kFrame);
    EXPECT_EQ(count->text, "20");
    EXPECT_NEAR(fill->fillAmount(), 1, 0.01);
    seconds(5);
    EXPECT_EQ(count->text, "15");
    EXPECT_NEAR(fill->fillAmount(), 0.75, 0.01);
    // About 0.4 seconds of the 20 remain here. The text is rounded to the nearest second, so it
    // reads 0 while the timer is still running.
    seconds(14.6);
    EXPECT_EQ(count->text, "0") << "a frame within the last half second shows 0";
    seconds(1);
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(count->text, "0") << "no update after the end";
}

TEST_F(Timer, CountsUpWhenInverse) {
    timer->isInverse = true;
    timer->StartTimer(10);
    // Counting up, 2.2 of 10 seconds gives the text 2 and a bar at 0.22.
    seconds(2.2);
    EXPECT_EQ(count->text, "2");
    EXPECT_NEAR(fill->fillAmount(), 0.22, 0.01);
}

TEST_F(Timer, ARestartCountsAfreshButTheFirstHideStillComes) {
    timer->StartTimer(10);
    seconds(6);
    timer->StartTimer(10);
    engine.frame(kFrame);
    EXPECT_EQ(count->text, "10");
    // The second run is only about 4.5 seconds old, but 10.5 have passed since the first start, so
    // the hide set up by the first run has come due.
    seconds(4.5);
    EXPECT_FALSE(container->activeSelf()) << "the first run's hide, ten seconds after it began";
}

TEST_F(Timer, StopsWhileTheGameIsPaused) {
    timer->StartTimer(20);
    seconds(5);
    engine.world().time().timeScale = 0;
    // Thirty frame-time seconds pass at scale 0 and the text stays at 15. The 15.5 seconds after
    // the pause then cover what was left.
    seconds(30);
    EXPECT_TRUE(container->activeSelf());
    EXPECT_EQ(count->text, "15");
    engine.world().time().timeScale = 1;
    seconds(15.5);
    EXPECT_FALSE(container->activeSelf());
}
