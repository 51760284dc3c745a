#include "engine/core/Random.h"

#include <limits>

namespace engine {

uint64_t Random::nextU64() {
    // splitmix64 (Steele, Lea, Flood 2014): a Weyl sequence through a strong 64-bit mixer.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int Random::range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
    // Reject the low 2^64 mod span outputs so every value in the span is equally likely.
    const uint64_t threshold = (0 - span) % span;
    uint64_t x;
    do {
        x = nextU64();
    } while (x < threshold);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(x % span));
}

float Random::value() {
    // 24 bits divided by 2^24 - 1, in double so the top value lands on exactly 1.
    const uint64_t bits = nextU64() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::range(float lo, float hi) {
    const double t = value();
    const float v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
    // Rounding to float must not step outside the range.
    const float mn = lo < hi ? lo : hi;
    const float mx = lo < hi ? hi : lo;
    return v < mn ? mn : (v > mx ? mx : v);
}

Vec3 Random::insideUnitSphere() {
    // Rejection from the cube keeps the distribution uniform; about half the draws are accepted.
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

Random& random() {
    static Random shared;
    return shared;
}

}  // namespace engine
