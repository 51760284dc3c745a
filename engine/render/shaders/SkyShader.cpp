#include "engine/render/shaders/ShaderSources.h"

namespace engine::render::shaders {

namespace {

// The sky's picture depends on the view direction alone, so its costly part (gradient, clouds, panorama)
// is baked whenever its parameters change into one square texture, and each frame reads it once per pixel.
// Directions map to the square octahedrally: the upper half of the sky is the diamond in the middle, the
// lower half folds out into the corners. The map is continuous across the horizon, and one 2D read costs
// a software renderer much less than a cube map's.
const char* const octahedral = R"glsl(
// +1 or -1, never 0, so the fold has no seam along the axes.
vec2 signNotZero(vec2 v) {
    return vec2(v.x >= 0.0 ? 1.0 : -1.0, v.y >= 0.0 ? 1.0 : -1.0);
}
// A direction (any length) to its place in the map, 0..1.
vec2 octahedralUv(vec3 d) {
    vec3 p = d / (abs(d.x) + abs(d.y) + abs(d.z));
    vec2 o = p.y >= 0.0 ? p.xz : (1.0 - abs(p.zx)) * signNotZero(p.xz);
    return o * 0.5 + 0.5;
}
// The map's point o (-1..1 each way) back to its unit direction.
vec3 octahedralDirection(vec2 o) {
    vec3 n = vec3(o.x, 1.0 - abs(o.x) - abs(o.y), o.y);
    if (n.y < 0.0) n.xz = (1.0 - abs(n.zx)) * signNotZero(n.xz);
    return normalize(n);
}
)glsl";

// One triangle over the whole map.
const char* const vertex = R"glsl(
out vec2 v_Ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_Ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)glsl";

const char* const bakeFragment = R"glsl(
in vec2 v_Ndc;
layout(location = 0) out vec4 o_Color;

uniform sampler2D u_Noise;
uniform float u_HasPanorama;

uniform vec4 _Color;          // the material's main colour tints the whole sky
uniform vec4 _SkyColor;       // zenith
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;    // below the horizon
uniform vec4 _TintColor;
uniform vec4 _CloudColor;     // alpha is the clouds' opacity
uniform float _CloudCover;    // 0 clear .. 1 overcast
uniform sampler2D _MainTex;   // optional panorama, longitude across, latitude up

void main() {
    vec3 d = octahedralDirection(v_Ndc);
    float h = d.y;
    vec3 color;
    if (h >= 0.0) {
        color = mix(_HorizonColor.rgb, _SkyColor.rgb, pow(h, 0.5));
        vec2 uv = d.xz / (h + 0.12) * 0.18;
        float n = texture(u_Noise, uv).r * 0.65 + texture(u_Noise, uv * 2.6 + vec2(0.37, 0.71)).r * 0.35;
        float lo = 1.0 - _CloudCover;
        float cloud = smoothstep(lo, lo + 0.25, n) * smoothstep(0.0, 0.2, h);
        color = mix(color, _CloudColor.rgb, cloud * _CloudColor.a);
    } else {
        color = mix(_HorizonColor.rgb, _GroundColor.rgb, pow(min(-h * 4.0, 1.0), 0.7));
    }
    if (u_HasPanorama > 0.5) {
        vec2 uv = vec2(atan(d.x, d.z) * 0.15915494 + 0.5, asin(clamp(d.y, -1.0, 1.0)) * 0.31830989 + 0.5);
        color *= texture(_MainTex, uv).rgb;
    }
    o_Color = vec4(color * _Color.rgb * _TintColor.rgb, 1.0);
}
)glsl";

// The view direction is linear across the screen before it is normalised, so the vertices carry it and
// each pixel only looks it up.
const char* const drawVertex = R"glsl(
uniform mat4 u_InvViewProj;  // clip space to world directions (the view without its translation)
uniform vec2 u_SkyTurn;      // cos and sin of _Rotation
out vec3 v_Dir;              // in the world
out vec3 v_SkyDir;           // in the turned sky
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = u_InvViewProj * vec4(p, 1.0, 1.0);
    v_Dir = far.xyz / far.w;
    // Turning the sky by _Rotation means looking up the direction turned back by it.
    float c = u_SkyTurn.x;
    float s = u_SkyTurn.y;
    v_SkyDir = vec3(c * v_Dir.x - s * v_Dir.z, v_Dir.y, s * v_Dir.x + c * v_Dir.z);
    gl_Position = vec4(p, 1.0, 1.0);
}
)glsl";

const char* const drawFragment = R"glsl(
in vec3 v_Dir;
in vec3 v_SkyDir;
layout(location = 0) out vec4 o_Color;

uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform sampler2D u_SkyMap;

uniform vec4 _Color;
uniform vec4 _TintColor;
uniform float _SunSize;

void main() {
    vec3 color = texture(u_SkyMap, octahedralUv(v_SkyDir)).rgb;
#ifndef NO_SUN
    // The sun stays in the world's frame however the sky turns, and is too small to bake.
    float sd = max(dot(normalize(v_Dir), u_LightDir), 0.0);
    float disc = smoothstep(1.0 - _SunSize, 1.0 - _SunSize * 0.7, sd);
    // sd^48 by squaring: an exp and a log per pixel cost more than six products in software.
    float s2 = sd * sd;
    float s4 = s2 * s2;
    float s16 = s4 * s4;
    s16 *= s16;
    float glow = s16 * s16 * s16;
    color += u_LightColor * (disc * 1.5 + glow * 0.3) * _Color.rgb * _TintColor.rgb;
#endif
    o_Color = vec4(color, 1.0);
}
)glsl";

const std::vector<ShaderProperty>& skyProperties() {
    static const std::vector<ShaderProperty> properties{
        {"_Color", PropertyType::Color, {1, 1, 1, 1}},
        {"_SkyColor", PropertyType::Color, {0.18f, 0.43f, 0.84f, 1}},
        {"_HorizonColor", PropertyType::Color, {0.66f, 0.81f, 0.94f, 1}},
        {"_GroundColor", PropertyType::Color, {0.42f, 0.45f, 0.48f, 1}},
        {"_TintColor", PropertyType::Color, {1, 1, 1, 1}},
        {"_CloudColor", PropertyType::Color, {1, 1, 1, 0.85f}},
        {"_CloudCover", PropertyType::Float, {0.45f, 0, 0, 0}},
        {"_SunSize", PropertyType::Float, {0.0015f, 0, 0, 0}},
        {"_Rotation", PropertyType::Float, {0, 0, 0, 0}},
        {"_MainTex", PropertyType::Texture, {}, DefaultTexture::White},
    };
    return properties;
}

}  // namespace

const ProgramSource& skyProgram() {
    static const ProgramSource source{"sky",           {drawVertex}, {octahedral, drawFragment},
                                      skyProperties(), {""},         {}};
    return source;
}

const ProgramSource& skyWithoutSunProgram() {
    static const ProgramSource source{"sky without sun", {drawVertex},         {octahedral, drawFragment},
                                      skyProperties(),   {"#define NO_SUN\n"}, {}};
    return source;
}

const ProgramSource& skyBakeProgram() {
    static const ProgramSource source{"sky bake",      {vertex}, {octahedral, bakeFragment},
                                      skyProperties(), {""},     {}};
    return source;
}

}  // namespace engine::render::shaders
