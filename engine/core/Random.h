#pragma once
// The engine's random numbers: a splitmix64 generator, so a seed gives the same sequence on every
// machine and standard library, and its whole state is one number a replay can save and restore.
#include <cstdint>

#include "engine/math/Vec.h"

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed) : state_(seed) {}

    void seed(uint64_t seed) { state_ = seed; }

    // The next raw 64-bit output.
    uint64_t nextU64();

    // Uniform over [lo, hiExclusive); lo when hiExclusive <= lo.
    int range(int lo, int hiExclusive);
    // Uniform over the closed range between lo and hi (either order).
    float range(float lo, float hi);
    // Uniform over [0, 1], both ends included.
    float value();

    // Uniform inside the ball / disc of radius 1.
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();

    uint64_t state() const { return state_; }
    void setState(uint64_t state) { state_ = state; }

  private:
    uint64_t state_;
};

// The one generator the whole process shares (seeded by --seed). Main thread only.
Random& random();

}  // namespace engine
