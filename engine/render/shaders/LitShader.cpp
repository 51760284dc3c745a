/*
 * Shades textured surfaces with one directional light, ambient, a rim, emission and fog, plus a
 * highlight and a shadow lookup in the richer variants. Only the clip position is bent by the
 * curved world; the world position passed on stays flat, so fog, view direction and shadows are
 * computed in flat space. The shared chunks must precede these bodies, which use their matrices,
 * light uniforms and functions. Both stages need the same defines, because SHADOWS declares
 * v_ShadowPos on each side.
 */
#include "engine/render/shaders/ShaderSources.h"

namespace engine::render::shaders {

namespace {

// v_Normal leaves here unnormalised and the fragment stage normalises it, but the shadow offset
// normalises its own copy so the bias stays in world units under any model scale. v_ShadowPos
// drops w without dividing, so u_ShadowMatrix must be affine, as for an orthographic light.
const char* const vertex = R"glsl(
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
#ifdef SHADOWS
uniform mat4 u_ShadowMatrix;
uniform float u_ShadowNormalBias;
out vec3 v_ShadowPos;
#endif

void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = mat3(u_NormalMatrix) * a_Normal;
    v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
#ifdef SHADOWS
    // Looking the shadow up a little off the surface keeps lit faces from shadowing themselves.
    v_ShadowPos = (u_ShadowMatrix * vec4(world.xyz + normalize(v_Normal) * u_ShadowNormalBias, 1.0)).xyz;
#endif
    gl_Position = curvedClip(world);
}
)glsl";

// Masks apply in the order red, green, blue, so a later one wins where they overlap, and each
// replaces _Color and _TintColor because it starts again from tex.rgb. Shadow dims only the sun's
// terms: a strength of 0.6 leaves 0.4 of them in full shadow, and points outside the map count as
// lit. The half-Lambert factor is 1 facing the light, 0.25 side-on and 0 facing away, so step() is
// needed to cut the highlight on faces turned from the light. Emission is added before fog and
// fades with distance.
const char* const fragment = R"glsl(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
layout(location = 0) out vec4 o_Color;

uniform vec4 _Color;
uniform vec4 _TintColor;
uniform vec4 _EmissionColor;
uniform vec4 _mask1;
uniform vec4 _mask2;
uniform vec4 _mask3;
uniform float _Glossiness;
uniform float _Rim;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;

#ifdef SHADOWS
in vec3 v_ShadowPos;
uniform sampler2DShadow u_ShadowMap;
uniform float u_ShadowStrength;

float sunlight(vec3 p) {
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One comparison, filtered by the hardware between the four nearest texels.
    float s = texture(u_ShadowMap, p);
    return mix(1.0 - u_ShadowStrength, 1.0, s);
}
#endif

void main() {
    // An unset texture is its white or black default, so it is not sampled (a fetch is costly in software).
#ifdef NO_MainTex
    vec4 tex = vec4(1.0);
#else
    vec4 tex = texture(_MainTex, v_Uv);
#endif
    vec3 albedo = tex.rgb * _Color.rgb * _TintColor.rgb;
#ifndef NO_MaskTex
    // Mask channels repaint parts of the texture in the customisable colours.
    vec3 mask = texture(_MaskTex, v_Uv).rgb;
    albedo = mix(albedo, _mask1.rgb * tex.rgb, mask.r * _mask1.a);
    albedo = mix(albedo, _mask2.rgb * tex.rgb, mask.g * _mask2.a);
    albedo = mix(albedo, _mask3.rgb * tex.rgb, mask.b * _mask3.a);
#endif

    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(u_CameraPos - v_WorldPos);
    float ndl = dot(n, u_LightDir);
    // Half-Lambert keeps the unlit side shaped instead of flat ambient.
    float wrapped = ndl * 0.5 + 0.5;
    float light = 1.0;
#ifdef SHADOWS
    light = sunlight(v_ShadowPos);
#endif
    vec3 color = albedo * (u_Ambient + u_LightColor * (wrapped * wrapped * light));
    // A rim in the sky's light keeps silhouettes readable on a small screen.
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    color += (u_Ambient + 0.3 * u_LightColor) * (_Rim * edge * edge * edge);
#ifdef QUALITY_HIGH
    vec3 h = normalize(u_LightDir + toEye);
    float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, _Glossiness)) * _Glossiness;
    color += u_LightColor * (spec * light * step(0.0, ndl));
#endif
    color += _EmissionColor.rgb;
    o_Color = vec4(applyFog(color, v_WorldPos), tex.a * _Color.a * _TintColor.a);
}
)glsl";

}  // namespace

const ProgramSource& litProgram() {
    // The variants are cumulative: 0 is plain, 1 adds the highlight, 2 adds shadows as well. The
    // mask colours default to alpha 0, so a mask texture changes nothing until a colour is given
    // some alpha. The order of the optional textures fixes their bits in variantDefines: _MainTex
    // is bit 0, _MaskTex bit 1. Their white and black defaults must agree with the NO_ branches
    // above.
    static const ProgramSource source{
        "lit",
        {worldVertexCommon, vertex},
        {worldFragmentCommon, fragment},
        {
            {"_Color", PropertyType::Color, {1, 1, 1, 1}},
            {"_TintColor", PropertyType::Color, {1, 1, 1, 1}},
            {"_EmissionColor", PropertyType::Color, {0, 0, 0, 0}},
            {"_mask1", PropertyType::Color, {1, 1, 1, 0}},
            {"_mask2", PropertyType::Color, {1, 1, 1, 0}},
            {"_mask3", PropertyType::Color, {1, 1, 1, 0}},
            {"_Glossiness", PropertyType::Float, {0.3f, 0, 0, 0}},
            {"_Rim", PropertyType::Float, {0.35f, 0, 0, 0}},
            {"_MainTex_ST", PropertyType::Color, {1, 1, 0, 0}},
            {"_MainTex", PropertyType::Texture, {}, DefaultTexture::White},
            {"_MaskTex", PropertyType::Texture, {}, DefaultTexture::Black},
        },
        {"", "#define QUALITY_HIGH\n", "#define QUALITY_HIGH\n#define SHADOWS\n"},
        {"_MainTex", "_MaskTex"},
    };
    return source;
}

}  // namespace engine::render::shaders
