/*
 * Checks the seeded generator for exact repeatability and for the spread of its draws. The seeds
 * are fixed, so the statistical limits see the same numbers on each run and can't fail by chance.
 * The overloads of range differ at the top: the int form leaves out its upper bound, while the
 * float form may return it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(RandomTest, SplitMixReferenceOutput) {
    // First output of splitmix64 from state 0, as published with the algorithm: pins the sequence
    // every machine must reproduce.
    Random r(0);
    EXPECT_EQ(r.nextU64(), 0xe220a8397b1dcdafULL);
}

TEST(RandomTest, IntRangeStaysInHalfOpenRangeAndHitsEveryValue) {
    // The cases cover ranges below and across zero, and {7, 8}, which holds a single value.
    const struct { int lo, hi; } cases[] = {{0, 10}, {-3, 3}, {7, 8}, {-100, -90}, {0, 3}};
    Random r(42);
    for (const auto& c : cases) {
        std::vector<int> hits(c.hi - c.lo, 0);
        for (int i = 0; i < 20000; ++i) {
            const int v = r.range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            ++hits[v - c.lo];
        }
        const double expected = 20000.0 / hits.size();
        for (int h : hits) {
            // With ten values each is expected 2000 times, so counts from 1700 to 2300 pass.
            EXPECT_GT(h, expected * 0.85) << "range [" << c.lo << ", " << c.hi << ")";
            EXPECT_LT(h, expected * 1.15) << "range [" << c.lo << ", " << c.hi << ")";
        }
    }
}

TEST(RandomTest, IntRangeEdges) {
    Random r(1);
    EXPECT_EQ(r.range(5, 5), 5);
    // An empty or reversed range gives back its lower argument, 5 here, instead of failing.
    EXPECT_EQ(r.range(5, 3), 5);
    // The full int span must not overflow.
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width is 4294967295, which an int can't hold, so it has to be computed in a wider or
        // unsigned type.
        const int v = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeStaysInClosedRangeAndCoversIt) {
    // The last case has its bounds reversed; the float form then draws between -1 and 3.
    const struct { float lo, hi; } cases[] = {{0.0f, 1.0f}, {-2.5f, 4.0f}, {10.0f, 10.5f}, {3.0f, -1.0f}};
    Random r(7);
    for (const auto& c : cases) {
        const float mn = std::min(c.lo, c.hi), mx = std::max(c.lo, c.hi);
        // Each starts at the opposite end, so the first draw replaces both.
        float seenMin = mx, seenMax = mn;
        double sum = 0;
        constexpr int kDraws = 50000;
        for (int i = 0; i < kDraws; ++i) {
            const float v = r.range(c.lo, c.hi);
            ASSERT_GE(v, mn);
            ASSERT_LE(v, mx);
            seenMin = std::min(seenMin, v);
            seenMax = std::max(seenMax, v);
            sum += v;
        }
        const float width = mx - mn;
        // About 50 of the 50000 draws should fall in each outer thousandth of the range, so an end
        // that is cut off shows up.
        EXPECT_LT(seenMin - mn, width * 0.001f);
        EXPECT_LT(mx - seenMax, width * 0.001f);
        EXPECT_NEAR(sum / kDraws, (mn + mx) / 2.0, width * 0.01);
    }
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, ValueIsWithinZeroAndOne) {
    Random r(3);
    for (int i = 0; i < 100000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, SameSeedSameSequenceAndStateRestores) {
    Random a(12345), b(99);
    // Seeding again must discard what the first seed left behind.
    b.seed(12345);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.range(0, 1000000), b.range(0, 1000000));

    Random c(12346);
    int same = 0;
    // a has already made 1000 draws, so its later values are compared with the first ones of a
    // neighbouring seed. A chance match is one in a million for each pair, which makes even one
    // unlikely.
    for (int i = 0; i < 100; ++i) same += a.range(0, 1000000) == c.range(0, 1000000);
    EXPECT_LT(same, 5);

    // A replay saves the state and later resumes the exact same draws.
    const uint64_t saved = a.state();
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(a.range(-1.0f, 1.0f));
    Random d;
    // d starts from a different state, so equal draws show that the saved number is the whole of
    // the generator's state.
    d.setState(saved);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(d.range(-1.0f, 1.0f), first[i]);
}

TEST(RandomTest, InsideUnitSphereAndCircle) {
    Random r(5);
    Vec3 sum3;
    Vec2 sum2;
    bool nearSurface = false;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const Vec3 p = r.insideUnitSphere();
        ASSERT_LE(p.length(), 1.0f);
        // The shell beyond 0.99 holds about 3% of the ball's volume, near 600 of the 20000 points.
        nearSurface |= p.length() > 0.99f;
        sum3 += p;
        const Vec2 q = r.insideUnitCircle();
        ASSERT_LE(q.length(), 1.0f);
        sum2 += q;
    }
    // Fills the ball rather than a corner of it.
    EXPECT_TRUE(nearSurface);
    // Points spread evenly average out near the centre, while a bias to one side would move the
    // mean.
    EXPECT_LT((sum3 / kDraws).length(), 0.02f);
    EXPECT_LT((sum2 / kDraws).length(), 0.02f);
}

}  // namespace
}  // namespace engine
