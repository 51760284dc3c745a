/*
 * Samples perlinNoise over grids and checks properties of the result instead of fixed values:
 * range, mean, smoothness, the value at whole coordinates and the answer for extreme input. The
 * function is called with coordinates alone, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Noise.h"

namespace engine {
namespace {

TEST(NoiseTest, StaysInUnitRangeAndUsesMostOfIt) {
    float lo = 1, hi = 0;
    double sum = 0;
    int n = 0;
    // The uneven steps place samples at many different offsets within the cells, where a step of
    // 0.5 would repeat the same few.
    for (float y = -60.0f; y < 60.0f; y += 0.37f) {
        for (float x = -60.0f; x < 60.0f; x += 0.41f) {
            const float v = perlinNoise(x, y);
            ASSERT_GE(v, 0.0f) << x << ", " << y;
            ASSERT_LE(v, 1.0f) << x << ", " << y;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
            ++n;
        }
    }
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    EXPECT_NEAR(sum / n, 0.5, 0.05);
}

TEST(NoiseTest, IsContinuousAcrossCellEdges) {
    // Steps straddle whole numbers, where a wrong corner hash or fade shows as a jump.
    constexpr float kStep = 1e-3f;
    float worst = 0;
    for (float y = -8.05f; y < 8.0f; y += 0.25f) {
        // Starting at -8.0005 and moving by halves makes every other x step cross a whole number,
        // as from -8.0005 to -7.9995.
        for (float x = -8.0005f; x < 8.0f; x += 0.5f) {
            const float v = perlinNoise(x, y);
            worst = std::max(worst, std::fabs(perlinNoise(x + kStep, y) - v));
            worst = std::max(worst, std::fabs(perlinNoise(x, y + kStep) - v));
        }
    }
    // The gradient is bounded (about 1.2 per unit after the remap), so a 1e-3 step moves it little.
    EXPECT_LT(worst, 5e-3f);
}

TEST(NoiseTest, IsHalfAtLatticePointsAndVariesBetweenThem) {
    for (int y = -3; y <= 3; ++y) {
        // Gradient noise is zero at a lattice point, because the offset to that corner is zero,
        // and zero maps to the middle of the range.
        for (int x = -3; x <= 3; ++x) EXPECT_FLOAT_EQ(perlinNoise(float(x), float(y)), 0.5f);
    }
    int away = 0;
    for (int i = 0; i < 50; ++i) away += std::fabs(perlinNoise(i + 0.5f, i * 0.7f + 0.3f) - 0.5f) > 0.05f;
    EXPECT_GT(away, 25);
}

TEST(NoiseTest, HugeAndNonFiniteInputsAreSafe) {
    // Floats this large have no fractional part and don't fit in an int, so finding the cell by a
    // plain conversion would overflow.
    for (float v : {1e9f, -1e9f, 3.4e38f}) {
        const float n = perlinNoise(v, v * 0.5f);
        EXPECT_TRUE(n >= 0.0f && n <= 1.0f) << v;
    }
    EXPECT_EQ(perlinNoise(NAN, 1.0f), 0.5f);
    EXPECT_EQ(perlinNoise(1.0f, INFINITY), 0.5f);
}

}  // namespace
}  // namespace engine
