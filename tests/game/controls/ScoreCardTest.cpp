/*
 * Checks the plain functions behind the score card: score and coins from a level time, the number
 * and clock texts, and what a scene name says about world and level. They take values and return
 * values without an engine or stored state, so tables of inputs and results are enough. The score
 * feeds the coins, and both are rounded.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/controls/ScoreCard.h"

using namespace game::ScoreCard;

// The score is 1000 / time, rounded, and the coins are that rounded score divided by the time
// again. For 25 s this is 40 points and 40 / 25 = 1.6, so 2 coins.
TEST(ScoreCard, ScoreAndCoinsFromTheLevelTime) {
    struct Case {
        float time;
        float score;
        int coins;
    } cases[] = {
        {83.25f, 12, 0},  // 12.01 and 0.14
        {8, 125, 16},     // 125 / 8 = 15.625
        {20, 50, 2},      // 50 / 20 is exactly 2.5: the half goes to the even 2
        {10, 100, 10},   {25, 40, 2}, {40, 25, 1}, {50, 20, 0}, {80, 12, 0},  // 12.5 goes to the even 12
        {16, 62, 4},  // 62.5 goes to the even 62; 62 / 16 = 3.875
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raceScore(c.time), c.score) << "T = " << c.time;
        EXPECT_EQ(earnedCurrency(raceScore(c.time), c.time), c.coins) << "T = " << c.time;
    }
}

TEST(ScoreCard, ATimeThatIsNoRideEarnsNothing) {
    for (float t :
         {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(raceScore(t), 0) << t;
        EXPECT_EQ(earnedCurrency(raceScore(t), t), 0) << t;
    }
    // The shortest time a float holds gives an unbounded score; the coins stay a whole number.
    EXPECT_EQ(earnedCurrency(1e30f, 1e-30f), std::numeric_limits<std::int32_t>::max());
}

// Eight digits before the point are too many and switch to an exponent, while seven still print
// plainly. On the small side 0.0001 stays plain and 0.00001 does not. Negative zero loses its
// sign.
TEST(ScoreCard, FloatsShowInTheirGeneralFormWithSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {83.25f, "83.25"},
        {12, "12"},
        {125, "125"},
        {0, "0"},
        {-0.0f, "0"},
        {36.416668f, "36.41667"},
        {1.0f / 3, "0.3333333"},
        {1e-5f, "1E-05"},
        {12345678, "1.234568E+07"},
        {1234567, "1234567"},
        {0.0001f, "0.0001"},
    };
    for (const Case& c : cases) EXPECT_EQ(floatText(c.value), c.text);
}

TEST(ScoreCard, TheClockShowsMinutesSecondsAndMillisecondsWithoutTheHour) {
    EXPECT_EQ(clockText(83.25), "1M:  23S:  250Ms");
    // The full hour is dropped, not turned into 60 minutes: the 125.5 s left are 2 minutes, 5
    // seconds and 500 ms.
    EXPECT_EQ(clockText(3600 + 125.5), "2M:  5S:  500Ms");
    EXPECT_EQ(clockText(0), "0M:  0S:  0Ms");
    EXPECT_EQ(clockText(59.9996), "1M:  0S:  0Ms") << "rounded to the millisecond first";
    EXPECT_EQ(clockText(-1), "0M:  0S:  0Ms");
}

TEST(ScoreCard, TheWorldKeyAndLevelNumberComeFromTheSceneName) {
    EXPECT_EQ(worldProgressKey("AirportLevel3"), "AirportLevels");
    EXPECT_EQ(worldProgressKey("ForestLevel1"), "JungleLevels");
    EXPECT_EQ(worldProgressKey("WaterLevel12"), "WaterLevels");
    EXPECT_EQ(worldProgressKey("AirportLevelWaterLevel2"), "AirportLevels")
        << "the first match in order wins";
    EXPECT_EQ(worldProgressKey("SkyLevel1"), std::nullopt);
    EXPECT_EQ(worldProgressKey("airportlevel1"), std::nullopt) << "names are case-sensitive";

    EXPECT_EQ(levelNumber("WaterLevel12"), 12);
    // The first run of digits counts, so the 3 at the end is ignored. A number too large for an
    // int gives no level at all.
    EXPECT_EQ(levelNumber("Level7Part3"), 7);
    EXPECT_EQ(levelNumber("AirportLevel"), std::nullopt);
    EXPECT_EQ(levelNumber("AirportLevel99999999999"), std::nullopt);
}
