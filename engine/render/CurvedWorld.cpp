/*
 * Does the bend's arithmetic on the CPU: fromGlobals reads the settings from the shader globals,
 * and the other methods derive a moved point, an edge length limit and a culling margin from the
 * same quadratic.
 */
#include "engine/render/CurvedWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::render {

CurvedWorld CurvedWorld::fromGlobals(const GlobalShaderParams& globals) {
    CurvedWorld c;
    // A global that was not set leaves the member's default, so with none present the result is
    // flat.
    auto read = [&](const char* name, float& out) {
        auto it = globals.floats.find(name);
        if (it != globals.floats.end()) out = it->second;
    };
    read("_CurvatureX", c.curvatureX);
    read("_CurvatureY", c.curvatureY);
    read("_Dist", c.distance);
    return c;
}

Vec3 CurvedWorld::bend(const Vec3& p) const {
    // Points behind the camera count as depth 0 and stay put; the floor on distance prevents a
    // division by zero.
    float d = std::max(p.z, 0.0f) / std::max(distance, 0.0001f);
    float k = d * d;
    return {p.x + curvatureX * k, p.y - curvatureY * k, p.z};
}

float CurvedWorld::maxFlatEdge(float tolerance) const {
    float c = std::max(std::fabs(curvatureX), std::fabs(curvatureY));
    if (c == 0) return std::numeric_limits<float>::infinity();
    // With curvature 4, distance 100 and tolerance 0.01 this gives 2 * 100 * sqrt(0.0025) = 10
    // units.
    return 2.0f * std::max(distance, 0.0001f) * std::sqrt(tolerance / c);
}

float CurvedWorld::spread(float depth, float radius) const {
    if (flat()) return 0;
    float dist = std::max(distance, 0.0001f);
    float far = std::max(depth + radius, 0.0f);
    // The bend's slope at the sphere's far side, times its extent along the view.
    float slope = 2.0f * far / (dist * dist);
    // Adding the two curvatures' sizes gives at least the length of the combined shift, so the
    // margin errs on the large side.
    return (std::fabs(curvatureX) + std::fabs(curvatureY)) * slope * radius;
}

}  // namespace engine::render
