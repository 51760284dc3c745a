#include <gtest/gtest.h>

#include <cmath>

#include "game/device/QualityGovernor.h"

using game::QualityGovernor;
using Change = QualityGovernor::Change;

namespace {

constexpr double kInterval = 1.0 / 60;

// Feeds `windows` judging windows of frames each taking `work`; the changes the governor made.
std::vector<Change> ride(QualityGovernor& g, double work, int windows) {
    const long frames = std::lround(windows * QualityGovernor::kWindowSeconds / std::max(work, kInterval));
    std::vector<Change> changes;
    for (long i = 0; i < frames; ++i)
        if (Change c = g.onFrame(work, kInterval); c != Change::None) changes.push_back(c);
    return changes;
}

}  // namespace

TEST(DeviceQualityGovernor, MissedFramesStepDownOneRungAWindowToTheBottom) {
    QualityGovernor g;
    g.reset(0);
    for (int i = 0; i < 119; ++i) ASSERT_EQ(g.onFrame(0.025, kInterval), Change::None) << "a window is 3 s";
    EXPECT_EQ(g.onFrame(0.025, kInterval), Change::Down);
    EXPECT_EQ(g.step(), (QualityGovernor::Step{0, 1.0f}));
    ride(g, 0.025, 20);
    EXPECT_EQ(g.rung(), static_cast<int>(QualityGovernor::ladder().size()) - 1);
    EXPECT_TRUE(ride(g, 0.025, 3).empty()) << "nothing is cheaper than the last rung";
}

TEST(DeviceQualityGovernor, OnlyHeadroomStepsUpAndOnlyRealMissesStepDown) {
    struct Case {
        const char* what;
        std::vector<double> frames;  // repeated for 3.5 s
        int rungAfter;               // starting on rung 1
    } cases[] = {
        {"room to spare", {0.005}, 0},
        {"busy but on time", {0.014}, 1},
        {"one frame in five late", {0.010, 0.010, 0.010, 0.010, 0.030}, 1},
        {"half the frames late", {0.010, 0.030}, 2},
        {"a slowest tenth near the interval",
         {0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.015},
         1},
        {"headless: no frame times", {0.0}, 1},
    };
    for (const Case& c : cases) {
        QualityGovernor g;
        g.reset(1);
        for (double t = 0; t < 3.5;)
            for (double work : c.frames) {
                g.onFrame(work, kInterval);
                t += std::max(work, kInterval);
            }
        EXPECT_EQ(g.rung(), c.rungAfter) << c.what;
    }
}

TEST(DeviceQualityGovernor, ARungThatKeepsFailingIsRetriedLessAndLessOften) {
    QualityGovernor g;
    g.reset(0);
    ASSERT_EQ(ride(g, 0.025, 1), std::vector<Change>{Change::Down});
    // One calm window and the richer rung is tried again; it fails again.
    EXPECT_EQ(ride(g, 0.005, 1), std::vector<Change>{Change::Up});
    EXPECT_EQ(ride(g, 0.025, 1), std::vector<Change>{Change::Down});
    // Now it takes two calm windows, then four.
    EXPECT_TRUE(ride(g, 0.005, 1).empty());
    EXPECT_EQ(ride(g, 0.005, 1), std::vector<Change>{Change::Up});
    EXPECT_EQ(ride(g, 0.025, 1), std::vector<Change>{Change::Down});
    EXPECT_TRUE(ride(g, 0.005, 3).empty());
    EXPECT_EQ(ride(g, 0.005, 1), std::vector<Change>{Change::Up});
}
