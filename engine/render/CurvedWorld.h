#pragma once
// The curved-world bend, as the world shaders apply it (see curvedClip in the shader sources).
// In view space, a point at depth d > 0 moves by (_CurvatureX, -_CurvatureY) * (d / _Dist)^2: at depth
// _Dist it has dropped by _CurvatureY units, at twice that by four times as much, so the ground ahead
// sinks below the horizon like the surface of a small planet.
#include "engine/math/Vec.h"
#include "engine/render/FrameParams.h"

namespace engine::render {

struct CurvedWorld {
    float curvatureX = 0, curvatureY = 0, distance = 100;

    static CurvedWorld fromGlobals(const GlobalShaderParams& globals);
    bool flat() const { return curvatureX == 0 && curvatureY == 0; }
    Vec3 bend(const Vec3& viewPos) const;
    // The longest straight edge whose middle strays less than `tolerance` from the curve: the bend's
    // second derivative is constant, so a chord of length L misses it by curvature * L^2 / (4 _Dist^2).
    float maxFlatEdge(float tolerance) const;
    // How far the bend can move the points of a sphere of `radius` at `depth` apart: a culling margin.
    float spread(float depth, float radius) const;
};

}  // namespace engine::render
