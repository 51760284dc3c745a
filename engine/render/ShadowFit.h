#pragma once
// Places the sun's shadow map around the part of the view that gets shadows.
#include "engine/math/Mat4.h"
#include "engine/render/FrameParams.h"

namespace engine::render {

struct ShadowFit {
    Mat4 lightView;
    Mat4 lightProjection;
    Mat4 lightViewProj;   // world to the shadow map's clip space
    Mat4 shadowMatrix;    // world to shadow texture coordinates and depth, 0..1
    float texelSize = 0;  // world units per shadow-map texel
};

// Covers a sphere around the view frustum from the near plane to the shadow distance. The sphere does not
// change size as the camera turns and its centre snaps to whole texels, so shadow edges do not crawl.
ShadowFit fitShadow(const CameraParams& camera, float aspect, const LightParams& light, int mapSize);

}  // namespace engine::render
