#include "engine/render/SkySun.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
constexpr float kInvisible = 0.1f / 255.0f;

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

// The sky shader's sun: disc * 1.5 + sd^48 * 0.3, times the light and the sky's tint.
float skySunAddition(const SkySun& sun, float c) {
    float sd = std::max(c, 0.0f);
    float disc = smoothstep(1.0f - sun.size, 1.0f - sun.size * 0.7f, sd);
    return sun.brightest * (disc * 1.5f + std::pow(sd, 48.0f) * 0.3f);
}

float skySunReachCos(const SkySun& sun) {
    if (sun.brightest <= 0) return 1.0f;
    float glow = std::pow(kInvisible / (0.3f * sun.brightest), 1.0f / 48.0f);
    float disc = 1.0f - std::max(sun.size, 0.0f);
    return std::clamp(std::min(glow, disc), -1.0f, 1.0f);
}

bool skySunMayShow(const SkySun& sun, const Mat4& view, const Mat4& projection) {
    float reachCos = skySunReachCos(sun);
    if (reachCos >= 1.0f) return false;
    // The view's forward axis in the world is the third row of its rotation.
    Vec3 forward = Vec3{view.at(2, 0), view.at(2, 1), view.at(2, 2)}.normalized();
    float tx = projection.at(0, 0) != 0 ? 1.0f / std::abs(projection.at(0, 0)) : 1e6f;
    float ty = projection.at(1, 1) != 0 ? 1.0f / std::abs(projection.at(1, 1)) : 1e6f;
    float halfDiagonal = std::atan(std::sqrt(tx * tx + ty * ty));
    float reach = std::acos(reachCos);
    float apart = std::acos(std::clamp(Vec3::dot(forward, sun.towardSun.normalized()), -1.0f, 1.0f));
    // A little slack for the float rounding of the matrices.
    return apart < halfDiagonal + reach + 0.01f;
}

}  // namespace engine::render
