#pragma once
// Places the sun's shadow map around the part of the view that gets shadows.
#include <cstdint>

#include "engine/math/Mat4.h"
#include "engine/render/FrameParams.h"

namespace engine::render {

struct ShadowFit {
    Mat4 lightView;
    Mat4 lightProjection;
    Mat4 lightViewProj;        // world to the shadow map's clip space
    Mat4 shadowMatrix;         // world to shadow texture coordinates and depth, 0..1
    float texelSize = 0;       // world units per shadow-map texel
    std::uint64_t window = 0;  // equal for two fits that cover the same place from the same sun
};

// Covers a sphere around the view frustum from the near plane to the shadow distance. The sphere does not
// change size as the camera turns and its centre snaps to whole texels, so shadow edges do not crawl.
// With `windowStep` > 0 the window instead stays put while the view moves, and jumps by that fraction of
// its radius (a whole number of texels) when the view has moved that far; it is that much larger, so the
// view stays inside between jumps, and a map drawn for it lasts until the next jump. `heldRadius`, kept
// by the caller from frame to frame, lets the window keep its size through small changes of the view's.
ShadowFit fitShadow(const CameraParams& camera, float aspect, const LightParams& light, int mapSize,
                    float windowStep = 0, float* heldRadius = nullptr);

}  // namespace engine::render
