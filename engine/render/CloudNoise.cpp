/*
 * Builds a tiling grey picture from four octaves of value noise: hashed values at lattice points,
 * blended smoothly in between. It repeats without a seam because each octave's lattice wraps at
 * its own period, which spans the picture exactly. The same size and seed give the same bytes.
 */
#include "engine/render/CloudNoise.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

float hashLattice(int x, int y, int period, std::uint32_t seed) {
    // A C++ remainder keeps the dividend's sign, so the period is added and the remainder taken
    // again: with period 4, -1 becomes 3 and 4 becomes 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float valueNoise(float x, float y, int period, std::uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // Smoothstep easing makes the slope zero at lattice points, so cell borders do not show as
    // creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hashLattice(ix, iy, period, seed), b = hashLattice(ix + 1, iy, period, seed);
    float c = hashLattice(ix, iy + 1, period, seed), d = hashLattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

}  // namespace

std::vector<std::uint8_t> makeCloudNoise(int size, std::uint32_t seed) {
    std::vector<std::uint8_t> out(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float v = 0, amp = 0.5f, norm = 0;
            for (int octave = 0, period = 4; octave < 4; ++octave, period *= 2) {
                float s = static_cast<float>(period) / size;
                v += amp * valueNoise(x * s, y * s, period, seed + octave * 101u);
                // The weights 0.5, 0.25, 0.125 and 0.0625 sum to 0.9375; dividing by that sum
                // restores the full 0 to 1 range.
                norm += amp;
                amp *= 0.5f;
            }
            out[static_cast<size_t>(y) * size + x] =
                static_cast<std::uint8_t>(std::clamp(v / norm, 0.0f, 1.0f) * 255);
        }
    return out;
}

}  // namespace engine::render
