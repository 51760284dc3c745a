/*
 * Draws textured surfaces in their own colour, without light or shadow, with fog that a material
 * can fade out. It shares the curved-world bend with the lit shader, so both kinds of surface drop
 * away together.
 */
#include "engine/render/shaders/ShaderSources.h"

namespace engine::render::shaders {

namespace {

const char* const vertex = R"glsl(
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec2 v_Uv;

void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = curvedClip(world);
}
)glsl";

// Fog is computed in every case and _Fog blends it in; alpha passes through unfogged.
const char* const fragment = R"glsl(
in vec3 v_WorldPos;
in vec2 v_Uv;
layout(location = 0) out vec4 o_Color;

uniform vec4 _Color;
uniform vec4 _TintColor;
uniform float _Fog;  // 0 keeps far unlit things (signs, lamps) free of fog
uniform sampler2D _MainTex;

void main() {
    vec4 c = texture(_MainTex, v_Uv) * _Color * _TintColor;
    vec3 fogged = applyFog(c.rgb, v_WorldPos);
    o_Color = vec4(mix(c.rgb, fogged, _Fog), c.a);
}
)glsl";

}  // namespace

const ProgramSource& unlitProgram() {
    // No texture is optional here, so _MainTex is sampled even when a material leaves it unset,
    // and its white default must then be bound to leave the colours unchanged.
    static const ProgramSource source{
        "unlit",
        {worldVertexCommon, vertex},
        {worldFragmentCommon, fragment},
        {
            {"_Color", PropertyType::Color, {1, 1, 1, 1}},
            {"_TintColor", PropertyType::Color, {1, 1, 1, 1}},
            {"_Fog", PropertyType::Float, {1, 0, 0, 0}},
            {"_MainTex_ST", PropertyType::Color, {1, 1, 0, 0}},
            {"_MainTex", PropertyType::Texture, {}, DefaultTexture::White},
        },
        {""},
        {},
    };
    return source;
}

}  // namespace engine::render::shaders
