// Medal times from their file, and the medal a finish time earns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "game/progression/Medals.h"

using game::Medal;
using game::Medals;

TEST(Medals, ATimeEarnsTheBestMedalWhoseTimeItMeets) {
    // The limits are inclusive: 14.5 s is still gold and 14.51 s drops to silver. Zero, a negative
    // time, NaN and infinity earn nothing, although 0 and -1 would pass a plain "at most 14.5"
    // test for gold.
    const game::MedalTimes t{14.5f, 18.0f, 24.0f};
    const struct {
        float seconds;
        Medal medal;
    } cases[] = {
        {3.0f, Medal::Gold},     {14.5f, Medal::Gold},   {14.51f, Medal::Silver}, {18.0f, Medal::Silver},
        {18.01f, Medal::Bronze}, {24.0f, Medal::Bronze}, {24.01f, Medal::None},   {0.0f, Medal::None},
        {-1.0f, Medal::None},    {NAN, Medal::None},     {INFINITY, Medal::None},
    };
    for (const auto& c : cases) EXPECT_EQ(Medals::medalFor(t, c.seconds), c.medal) << c.seconds << " s";
    // The next target is the limit of the medal one step better than the one held, so holding
    // silver asks for 14.5 s. Gold has nothing above it and gives an empty result.
    EXPECT_EQ(Medals::nextTarget(t, Medal::None), 24.0f);
    EXPECT_EQ(Medals::nextTarget(t, Medal::Bronze), 18.0f);
    EXPECT_EQ(Medals::nextTarget(t, Medal::Silver), 14.5f);
    EXPECT_FALSE(Medals::nextTarget(t, Medal::Gold));
}

TEST(Medals, BadEntriesAreLeftOutAndNamedTheGoodOnesKept) {
    std::string error;
    // Level 2 has gold slower than silver, 3 lacks bronze, 4 is negative, 5 holds text, 6 is an
    // array and 7 has gold equal to silver, so the three times must rise strictly.
    const Medals m = Medals::parse(R"({
        "AirportLevel1": {"gold": 14.5, "silver": 18.0, "bronze": 24.0},
        "AirportLevel2": {"gold": 20, "silver": 18, "bronze": 24},
        "AirportLevel3": {"gold": 10, "silver": 12},
        "AirportLevel4": {"gold": -1, "silver": 12, "bronze": 14},
        "AirportLevel5": {"gold": "fast", "silver": 12, "bronze": 14},
        "AirportLevel6": [10, 12, 14],
        "AirportLevel7": {"gold": 10, "silver": 10, "bronze": 14}
    })",
                                   "medals.json", &error);
    ASSERT_EQ(m.size(), 1u) << error;
    ASSERT_NE(m.times("AirportLevel1"), nullptr);
    EXPECT_EQ(m.times("AirportLevel1")->silver, 18.0f);
    EXPECT_EQ(m.times("ForestLevel1"), nullptr);
    for (int k = 2; k <= 7; ++k)
        EXPECT_NE(error.find("'AirportLevel" + std::to_string(k) + "'"), std::string::npos) << error;

    // Emptied so that text left by the parse before cannot satisfy the next check.
    error.clear();
    EXPECT_EQ(Medals::parse("{not json", "medals.json", &error).size(), 0u);
    EXPECT_NE(error.find("medals.json"), std::string::npos);
    error.clear();
    // This is valid JSON, but the top level has to be an object keyed by level name.
    EXPECT_EQ(Medals::parse("[1, 2]", "medals.json", &error).size(), 0u);
    EXPECT_FALSE(error.empty());
}

TEST(Medals, TheContentTableIsReadFromTheContentFolderAndAMissingFileMeansNoMedals) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("velk-medals-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // table is read.
    std::ofstream(dir / "medals.json") << R"({"WaterLevel2": {"gold": 30, "silver": 40, "bronze": 50}})";
    engine::Application::setContentDir(dir.string());
    ASSERT_NE(Medals::forContent().times("WaterLevel2"), nullptr);
    EXPECT_EQ(Medals::forContent().times("WaterLevel2")->bronze, 50.0f);

    // The table was already read from the first folder; a copy kept across the change would still
    // know WaterLevel2.
    engine::Application::setContentDir((dir / "elsewhere").string());
    EXPECT_EQ(Medals::forContent().size(), 0u);
    fs::remove_all(dir);
}
