#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace engine::render {

ShadowFit fitShadow(const CameraParams& camera, float aspect, const LightParams& light, int mapSize) {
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

    float texel = 2.0f * radius / static_cast<float>(mapSize);
    Vec3 c = lightView.transformPoint(centre);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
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
    return fit;
}

}  // namespace engine::render
