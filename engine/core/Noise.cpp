#include "engine/core/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Lattice hash: a fixed permutation of 0..255, doubled so corner lookups never wrap.
struct Permutation {
    std::array<uint8_t, 512> p{};

    Permutation() {
        std::array<int, 256> base{};
        for (int i = 0; i < 256; ++i) base[i] = i;
        // Fisher-Yates driven by a fixed splitmix64 stream: the same table on every machine.
        uint64_t s = 0x9e1f5eedULL;
        for (int i = 255; i > 0; --i) {
            uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            z ^= z >> 31;
            const int j = static_cast<int>(z % static_cast<uint64_t>(i + 1));
            std::swap(base[i], base[j]);
        }
        for (int i = 0; i < 512; ++i) p[i] = static_cast<uint8_t>(base[i & 255]);
    }
};

const Permutation& permutation() {
    static const Permutation table;
    return table;
}

// Eight unit gradients, evenly spaced round the circle.
constexpr float kDiag = 0.70710678f;
constexpr float kGradX[8] = {1, -1, 0, 0, kDiag, -kDiag, kDiag, -kDiag};
constexpr float kGradY[8] = {0, 0, 1, -1, kDiag, kDiag, -kDiag, -kDiag};

float grad(int hash, float x, float y) {
    const int h = hash & 7;
    return kGradX[h] * x + kGradY[h] * y;
}

// 6t^5 - 15t^4 + 10t^3: zero first and second derivatives at the cell edges.
float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // fmod before the cast so huge coordinates cannot overflow an int.
    const int xi = static_cast<int>(std::fmod(fx, 256.0f) + 256.0f) & 255;
    const int yi = static_cast<int>(std::fmod(fy, 256.0f) + 256.0f) & 255;
    const float xf = x - fx;
    const float yf = y - fy;

    const auto& p = permutation().p;
    const int aa = p[p[xi] + yi];
    const int ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi];
    const int bb = p[p[xi + 1] + yi + 1];

    const float u = fade(xf);
    const float v = fade(yf);
    const float n = lerp(lerp(grad(aa, xf, yf), grad(ba, xf - 1, yf), u),
                         lerp(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u), v);
    // With unit gradients n lies within +-sqrt(1/2); stretch that onto 0..1.
    const float r = 0.5f + n * kDiag;
    return r < 0 ? 0 : (r > 1 ? 1 : r);
}

}  // namespace engine
