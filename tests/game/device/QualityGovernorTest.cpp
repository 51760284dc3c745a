#include <gtest/gtest.h>

#include "game/device/QualityGovernor.h"

using game::QualityGovernor;
using Change = QualityGovernor::Change;

namespace {

constexpr double kInterval = 1.0 / 60;

// Feeds `seconds` of display time of frames each taking `work`; the changes the governor made.
std::vector<Change> ride(QualityGovernor& g, double work, double seconds) {
    std::vector<Change> changes;
    for (double t = 0; t < seconds; t += std::max(work, kInterval))
        if (Change c = g.onFrame(work, kInterval); c != Change::None) changes.push_back(c);
    return changes;
}

}  // namespace

TEST(DeviceQualityGovernor, MissedFramesStepDownOneRungAWindowToTheBottom) {
    QualityGovernor g;
    g.reset(0);
    EXPECT_TRUE(ride(g, 0.025, 2.9).empty()) << "a window is three seconds";
    EXPECT_EQ(ride(g, 0.025, 0.2), std::vector<Change>{Change::Down});
    EXPECT_EQ(g.step(), (QualityGovernor::Step{0, 1.0f}));
    ride(g, 0.025, 60);
    EXPECT_EQ(g.rung(), static_cast<int>(QualityGovernor::ladder().size()) - 1);
    EXPECT_TRUE(ride(g, 0.025, 10).empty()) << "nothing is cheaper than the last rung";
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
        {"a slowest tenth near the interval", {0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.015}, 1},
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
    ASSERT_EQ(ride(g, 0.025, 3.1), std::vector<Change>{Change::Down});
    // One calm window and the richer rung is tried again; it fails again.
    EXPECT_EQ(ride(g, 0.005, 3.1), std::vector<Change>{Change::Up});
    EXPECT_EQ(ride(g, 0.025, 3.1), std::vector<Change>{Change::Down});
    // Now it takes two calm windows, then four.
    EXPECT_TRUE(ride(g, 0.005, 3.1).empty());
    EXPECT_EQ(ride(g, 0.005, 3.1), std::vector<Change>{Change::Up});
    EXPECT_EQ(ride(g, 0.025, 3.1), std::vector<Change>{Change::Down});
    EXPECT_TRUE(ride(g, 0.005, 9.2).empty());
    EXPECT_EQ(ride(g, 0.005, 3.1), std::vector<Change>{Change::Up});
}
