/*
 * GLSL text that programs place ahead of their own main(), so attribute slots, matrices, curvature
 * and fog are defined once. The two world chunks hold declarations and functions without a main();
 * fullscreenVertex is a complete vertex stage.
 */
#include "engine/render/shaders/ShaderSources.h"

namespace engine::render::shaders {

// Points with negative view.z clamp to d = 0 and stay unbent. With _Dist 50, depth 100 gives d = 2
// and bend = 4, so _CurvatureY 1.5 lowers the point by 6.
const char* const worldVertexCommon = R"glsl(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;

uniform mat4 u_Model;
uniform mat4 u_NormalMatrix;
uniform mat4 u_View;
uniform mat4 u_Proj;

uniform float _CurvatureX;
uniform float _CurvatureY;
uniform float _Dist;

// Curved world: a point at view depth d moves by curvature * (d / _Dist)^2, down for _CurvatureY and
// right for _CurvatureX, so the ground ahead drops away like the horizon of a small planet.
vec4 curvedClip(vec4 world) {
    vec4 view = u_View * world;
    float d = max(view.z, 0.0) / max(_Dist, 0.0001);
    float bend = d * d;
    view.x += _CurvatureX * bend;
    view.y -= _CurvatureY * bend;
    return u_Proj * view;
}
)glsl";

// The t * (2 - t) curve thickens fog early: halfway between start and end, t = 0.5 already mixes
// in 75% fog.
const char* const worldFragmentCommon = R"glsl(
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;    // toward the light
uniform vec3 u_LightColor;  // colour times intensity
uniform vec3 u_Ambient;
uniform vec3 u_FogColor;
uniform vec2 u_Fog;         // start distance, 1 / (end - start); 0 turns fog off

vec3 applyFog(vec3 color, vec3 worldPos) {
    float t = clamp((distance(worldPos, u_CameraPos) - u_Fog.x) * u_Fog.y, 0.0, 1.0);
    return mix(color, u_FogColor, t * (2.0 - t));
}
)glsl";

// Vertex ids 0, 1, 2 give p = (0,0), (2,0), (0,2), so no vertex attributes are read.
const char* const fullscreenVertex = R"glsl(
out vec2 v_Uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_Uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)glsl";

}  // namespace engine::render::shaders
