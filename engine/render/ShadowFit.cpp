#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/Scalar.h"

namespace engine::render {

namespace {

std::uint64_t mixKey(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

ShadowFit fitShadow(const CameraParams& camera, float aspect, const LightParams& light, int mapSize,
                    float windowStep, float* heldRadius) {
    float nearD = camera.nearClip;
    float farD = std::max(nearD + 1.0f, std::min(camera.farClip, light.shadowDistance));
    float ty = std::tan(camera.fieldOfView * mathf::Deg2Rad * 0.5f), tx = ty * aspect;
    // The slice's bounding sphere sits on the view axis where it is equally far from the near and far
    // corners (clamped inside the slice).
    float k2 = tx * tx + ty * ty;
    float centreDepth = std::clamp(0.5f * (farD + nearD) * (1.0f + k2), nearD, farD);
    float rNear = std::sqrt(nearD * nearD * k2 + (centreDepth - nearD) * (centreDepth - nearD));
    float rFar = std::sqrt(farD * farD * k2 + (farD - centreDepth) * (farD - centreDepth));
    float radius = std::max(rNear, rFar);
    Vec3 centre = camera.position + camera.rotation.rotate(Vec3::forward()) * centreDepth;

    Vec3 dir = light.direction.normalized();
    if (dir.sqrLength() == 0) dir = Vec3::down();
    Quat lightRot = Quat::lookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    Mat4 lightView = Mat4::view(Vec3::zero(), lightRot);

    Vec3 c = lightView.transformPoint(centre);
    float texel;
    std::uint64_t window = mixKey(mixKey(mixKey(bits(dir.x), bits(dir.y)), bits(dir.z)), mapSize);
    if (windowStep > 0) {
        // Rounded to the nearest step, the view's sphere is at most half a step off the window's centre.
        // The radius is held while the view's sphere fits it and fills most of it, so a zoom that
        // breathes with the speed does not move the window every frame.
        float radiusHeld = radius * 1.05f;
        if (heldRadius) {
            if (radius <= *heldRadius && radius >= *heldRadius * 0.8f)
                radiusHeld = *heldRadius;
            else
                *heldRadius = radiusHeld;
        }
        float grown = radiusHeld * (1.0f + 0.5f * windowStep + 2.0f / static_cast<float>(mapSize));
        texel = 2.0f * grown / static_cast<float>(mapSize);
        float step = std::max(1.0f, std::round(radius * windowStep / texel)) * texel;
        radius = grown;
        float cell[3] = {std::round(c.x / step), std::round(c.y / step), std::round(c.z / step)};
        c = Vec3(cell[0], cell[1], cell[2]) * step;
        for (float v : cell)
            window = mixKey(window, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
        window = mixKey(window, bits(radius));
    } else {
        texel = 2.0f * radius / static_cast<float>(mapSize);
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        window = mixKey(mixKey(mixKey(mixKey(window, bits(c.x)), bits(c.y)), bits(c.z)), bits(radius));
    }
    // Casters up to a few radii toward the sun still throw shadows into the sphere.
    float backReach = radius * 3.0f;
    Mat4 proj = Mat4::orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - backReach,
                                   c.z + radius);
    ShadowFit fit;
    fit.lightView = lightView;
    fit.lightProjection = proj;
    fit.lightViewProj = proj * lightView;
    Mat4 bias = Mat4::translation({0.5f, 0.5f, 0.5f}) * Mat4::scale({0.5f, 0.5f, 0.5f});
    fit.shadowMatrix = bias * fit.lightViewProj;
    fit.texelSize = texel;
    fit.window = window;
    return fit;
}

}  // namespace engine::render
