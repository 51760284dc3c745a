/*
 * Checks a clock built from a rate and a list of recorded frame lengths in microseconds, both
 * ways: from a frame number to its start and length, and from a time back to a frame.
 */
#include <gtest/gtest.h>

#include "app/FrameClock.h"

using velk::FrameClock;

// Recorded frames of 10 ms and 30 ms, then 20 ms a frame at 50 fps.
TEST(FrameClock, RecordedLengthsFirstThenTheSteadyRateAndTheFrameAtATimeIsTheFirstStartingThen) {
    const FrameClock c(50, {10000, 30000});
    // Frame 10 starts at 0.2 s: the two recorded frames fill 0.04 s and eight more of 0.02 s
    // follow.
    struct Case {
        long long frame;
        double start, length;
    } frames[] = {{0, 0, 0.01}, {1, 0.01, 0.03}, {2, 0.04, 0.02}, {3, 0.06, 0.02}, {10, 0.2, 0.02}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.frame);
        EXPECT_DOUBLE_EQ(c.start(f.frame), f.start);
        EXPECT_DOUBLE_EQ(c.length(f.frame), f.length);
    }
    struct At {
        double seconds;
        long long frame;
    } at[] = {{0, 0},     {0.005, 1}, {0.01, 1}, {0.011, 2}, {0.04, 2},
              {0.041, 3}, {0.06, 3},  {0.2, 10}, {0.21, 11}};
    for (const auto& a : at) {
        SCOPED_TRACE(a.seconds);
        EXPECT_EQ(c.frameAt(a.seconds), a.frame);
        EXPECT_GE(c.start(c.frameAt(a.seconds)) + 1e-9, a.seconds);
    }
}

TEST(FrameClock, WithoutRecordedLengthsItIsTheHeadlessClock) {
    const FrameClock c(60, {});
    // Compared exactly, so a start summed up frame by frame could fail through rounding.
    for (long long f : {0LL, 1LL, 599LL, 600LL, 12345LL}) EXPECT_EQ(c.start(f), f * (1.0 / 60));
    EXPECT_EQ(c.frameAt(10), 600);
    EXPECT_EQ(c.frameAt(10.001), 601);
    EXPECT_EQ(c.frameAt(1e30), c.frameAt(1e9)) << "a time past any ride does not overflow";
}
