#include <gtest/gtest.h>

#include "engine/time/FramePacer.h"

using engine::FramePacer;

TEST(TimeFramePacer, RateIsTheLowestOfDisplayGameAndCap) {
    struct Case {
        std::optional<int> cap;
        int displayHz, gameTarget;
        bool displayPaces;  // a desktop with vsync on
        double rate;
        int playerCap = -1;
    } cases[] = {
        {std::nullopt, 60, -1, false, 60},  // no target set: the display's rate
        {std::nullopt, 60, 40, false, 40},
        {std::nullopt, 144, 200, false, 144},
        {std::nullopt, 0, -1, false, 60},
        {std::nullopt, 0, 30, false, 30},
        {25, 60, 40, false, 25},
        {90, 60, -1, false, 60},
        {0, 60, 40, false, 0},  // uncapped ignores the display and the game
        // With vsync on a desktop the display governs: the game's 30 or 40 is not followed.
        {std::nullopt, 60, 40, true, 60},
        {std::nullopt, 144, 30, true, 144},
        {std::nullopt, 0, 40, true, 60},
        {50, 60, 40, true, 50},  // the command line's cap still holds
        {0, 60, 40, true, 0},
        // The player's cap (the settings page) replaces the display's and the game's rate...
        {std::nullopt, 60, 40, false, 120, 120},
        {std::nullopt, 60, 40, false, 30, 30},
        {std::nullopt, 60, 40, false, 0, 0},
        {std::nullopt, 60, 40, false, 40, -1},
        // ...and the command line's wins over it.
        {25, 60, 40, false, 25, 120},
        {0, 60, 40, false, 0, 60},
    };
    for (const Case& c : cases) {
        FramePacer p;
        p.configure(c.cap, c.displayHz, c.displayPaces);
        p.setPlayerCap(c.playerCap);
        EXPECT_EQ(p.rate(c.gameTarget), c.rate)
            << "cap " << c.cap.value_or(-1) << " display " << c.displayHz << " game " << c.gameTarget
            << " paces " << c.displayPaces << " player " << c.playerCap;
    }
}

// A simulated clock: each frame works `work` seconds, then sleeps what the pacer says.
struct Clock {
    FramePacer pacer;
    double now = 0;
    double frame(int target, double work) {
        double start = now;
        now += work;
        double wait = pacer.afterFrame(target, start, now);
        now += wait;
        return wait;
    }
};

TEST(TimeFramePacer, SleepsToAnExactAverageAndDoesNotRushAfterASlowFrame) {
    Clock c;
    c.pacer.configure(std::nullopt, 60);
    // Work cycles through 4, 7 and 10 ms, all below the 20 ms period, so there is always time left
    // to sleep.
    for (int i = 0; i < 600; ++i) c.frame(50, 0.004 + (i % 3) * 0.003);
    EXPECT_NEAR(c.now, 600 / 50.0, 0.02) << "600 frames at 50 fps take 12 s";
    EXPECT_FALSE(c.pacer.swapsBlock());
    EXPECT_NEAR(c.frame(50, 0.004), 0.016, 1e-9);
    // 100 ms is five periods. If the lost time were made up, the next wait would be 0 as well; 16
    // ms shows that the schedule starts afresh.
    EXPECT_EQ(c.frame(50, 0.1), 0) << "a slow frame is followed at once";
    EXPECT_NEAR(c.frame(50, 0.004), 0.016, 1e-9) << "and then a period per frame again, not a burst";
}

TEST(TimeFramePacer, BlockingSwapsPaceTheDisplayRateButNotALowerTarget) {
    Clock c;
    c.pacer.configure(std::nullopt, 60);
    for (int i = 0; i < 60; ++i) c.frame(-1, 1.0 / 60);  // the swap waits out the period
    EXPECT_TRUE(c.pacer.swapsBlock());
    EXPECT_EQ(c.frame(-1, 1.0 / 60), 0) << "nothing is added to a swap that waits for the display";
    // A 30 fps period is 33.3 ms and the frame used 16.7, so about 16.7 ms are left to sleep.
    EXPECT_GT(c.frame(30, 1.0 / 60), 0.01) << "a game target below the display's rate still sleeps";

    FramePacer uncapped;
    uncapped.configure(0, 60);
    EXPECT_EQ(uncapped.afterFrame(40, 0, 0.001), 0);
}
