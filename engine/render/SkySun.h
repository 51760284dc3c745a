#pragma once
// Whether the sky's sun (its disc and glow) can light any pixel of a view. Most views of a ride look away
// from the sun, and a sky drawn without it spares every sky pixel its share of the work.
#include "engine/math/Mat4.h"

namespace engine::render {

struct SkySun {
    Vec3 towardSun;       // unit, in the world
    float size = 0;       // the material's _SunSize: the disc's 1 - cos of its radius
    float brightest = 0;  // the largest channel of light colour x the sky's _Color x _TintColor
};

// The sun's brightest added value at cos(angle) `c` from its centre, in 0..1 of a colour channel.
float skySunAddition(const SkySun& sun, float c);

// The cosine past which the sun adds less than a tenth of a colour step: nothing an 8-bit picture shows.
float skySunReachCos(const SkySun& sun);

// True unless every direction the view can see lies farther from the sun than it reaches. `view` and
// `projection` are the draw camera's; the test is conservative (the cone around the view's diagonal).
bool skySunMayShow(const SkySun& sun, const Mat4& view, const Mat4& projection);

}  // namespace engine::render
