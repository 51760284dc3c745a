/*
 * Holds the GLSL text of an animated water surface, with the material properties and compile
 * variants that go with it. The vertex stage lifts each vertex by summed sine waves and passes on
 * position, normal and crest height; the fragment stage turns these into a lit, reflective,
 * foam-topped and fogged colour. Both stages use names such as u_Model, curvedClip and applyFog
 * without declaring them, so they depend on the common blocks listed ahead of them in the program.
 */
#include "engine/render/shaders/ShaderSources.h"

namespace engine::render::shaders {

namespace {

// Heights and slopes of the waves simply add up, so the normal (-slope x, 1, -slope z) needs no
// neighbouring vertices. The amplitudes total a * (1 + 0.45 + 0.2): with _WaveHeight 0.25 the
// surface stays within about 0.206 of its rest height and v_Crest peaks near 1.375. The max()
// calls keep a zero length or height from dividing by zero.
const char* const vertex = R"glsl(
uniform float u_Time;
uniform float _WaveHeight;
uniform float _WaveLength;
uniform float _WaveSpeed;
out vec3 v_WorldPos;
out vec3 v_Normal;
out float v_Crest;

// Three travelling sines across the surface: height and its slope along x and z.
vec3 wave(vec2 p, vec2 dir, float k, float amp, float speed) {
    float phase = k * dot(dir, p) + speed * u_Time;
    float slope = amp * k * cos(phase);
    return vec3(amp * sin(phase), slope * dir.x, slope * dir.y);
}

void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    float k = 6.2831853 / max(_WaveLength, 0.01);
    float a = _WaveHeight * 0.5;
    float s = _WaveSpeed * sqrt(9.8 * k);  // deep-water speed, so long waves outrun short ones
    vec3 w = wave(world.xz, vec2(0.96, 0.28), k, a, s);
    w += wave(world.xz, vec2(-0.53, 0.85), k * 1.7, a * 0.45, s * 1.3);
    w += wave(world.xz, vec2(0.71, -0.71), k * 2.9, a * 0.2, s * 1.7);
    world.y += w.x;
    v_WorldPos = world.xyz;
    v_Normal = normalize(vec3(-w.y, 1.0, -w.z));
    v_Crest = w.x / max(_WaveHeight * 0.6, 0.0001);
    gl_Position = curvedClip(world);
}
)glsl";

// Foam starts at v_Crest 0.6 and is full at 1.1, which is 0.09 and 0.165 above rest for a
// _WaveHeight of 0.25. Seen head-on, fresnel is 0.06, so a _WaterColor alpha of 0.85 becomes about
// 0.859 where there is no foam; at grazing angles it rises to 1.
const char* const fragment = R"glsl(
in vec3 v_WorldPos;
in vec3 v_Normal;
in float v_Crest;
layout(location = 0) out vec4 o_Color;

uniform float u_Time;
uniform vec4 _Color;            // the material's main colour tints the water
uniform vec4 _WaterColor;       // the water body, alpha for its see-through part
uniform vec4 _ReflectionColor;  // what the surface mirrors at grazing angles
uniform vec4 _FoamColor;        // alpha scales the foam on crests
uniform float _WaveSpeed;

void main() {
    vec3 n = normalize(v_Normal);
#ifdef QUALITY_HIGH
    // Ripples finer than the mesh can carry, in the normal only.
    vec2 p = v_WorldPos.xz;
    float t = u_Time * (1.0 + _WaveSpeed);
    n = normalize(n + vec3(0.09 * sin(p.x * 2.3 + t * 1.9 + sin(p.y * 1.1)), 0.0,
                           0.09 * cos(p.y * 2.9 - t * 1.6 + sin(p.x * 0.9))));
#endif
    vec3 toEye = normalize(u_CameraPos - v_WorldPos);
    float facing = max(dot(n, toEye), 0.0);
    float fresnel = 0.06 + 0.94 * pow(1.0 - facing, 4.0);
    float wrapped = dot(n, u_LightDir) * 0.5 + 0.5;
    vec3 body = _WaterColor.rgb * _Color.rgb * (u_Ambient + u_LightColor * wrapped * wrapped);
    vec3 color = mix(body, _ReflectionColor.rgb, fresnel * _ReflectionColor.a);
    vec3 h = normalize(u_LightDir + toEye);
    color += u_LightColor * pow(max(dot(n, h), 0.0), 160.0) * 1.5;
    float foam = smoothstep(0.6, 1.1, v_Crest) * _FoamColor.a;
    color = mix(color, _FoamColor.rgb, foam);
    float alpha = mix(_WaterColor.a, 1.0, max(fresnel, foam)) * _Color.a;
    o_Color = vec4(applyFog(color, v_WorldPos), alpha);
}
)glsl";

}  // namespace

const ProgramSource& waterProgram() {
    // Built on the first call and then shared, so the returned reference stays valid until the
    // program exits. The property names must match the uniforms above.
    static const ProgramSource source{
        "water",
        {worldVertexCommon, vertex},
        {worldFragmentCommon, fragment},
        {
            {"_Color", PropertyType::Color, {1, 1, 1, 1}},
            {"_WaterColor", PropertyType::Color, {0.05f, 0.32f, 0.45f, 0.85f}},
            {"_ReflectionColor", PropertyType::Color, {0.62f, 0.80f, 0.92f, 1}},
            {"_FoamColor", PropertyType::Color, {0.95f, 0.98f, 1.0f, 0.8f}},
            {"_WaveHeight", PropertyType::Float, {0.25f, 0, 0, 0}},
            {"_WaveLength", PropertyType::Float, {6, 0, 0, 0}},
            {"_WaveSpeed", PropertyType::Float, {1, 0, 0, 0}},
        },
        {"", "#define QUALITY_HIGH\n"},
        {},
    };
    return source;
}

}  // namespace engine::render::shaders
