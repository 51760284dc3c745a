/*
 * Full-screen filters that shrink an image, blur it, and combine a scene with its blur and bloom
 * into the final colour. Each one pairs fullscreenVertex with a single fragment body and writes
 * alpha 1. They list no material properties, so their uniforms have to be set directly by whoever
 * draws them.
 */
#include "engine/render/shaders/ShaderSources.h"

namespace engine::render::shaders {

namespace {

// The colour is scaled by kept brightness over brightness, which preserves its hue. With a
// threshold of 1.0 the knee is 0.25: brightness 0.75 gives 0, 1.0 keeps 0.0625, and from 1.25 up
// the plain b - threshold takes over, so 2.0 keeps half its colour. The 0.0001 floors avoid
// dividing by zero for black pixels or a zero threshold.
const char* const downsample = R"glsl(
in vec2 v_Uv;
layout(location = 0) out vec4 o_Color;
uniform sampler2D u_Source;
uniform vec2 u_SourceTexel;
uniform float u_Spread;     // 0.5 halves the size (four texels); 1.0 quarters it (sixteen, bilinearly)
uniform float u_Threshold;  // negative keeps everything

void main() {
    vec2 o = u_SourceTexel * u_Spread;
    vec3 c = texture(u_Source, v_Uv + vec2(-o.x, -o.y)).rgb + texture(u_Source, v_Uv + vec2(o.x, -o.y)).rgb +
             texture(u_Source, v_Uv + vec2(-o.x, o.y)).rgb + texture(u_Source, v_Uv + vec2(o.x, o.y)).rgb;
    c *= 0.25;
    if (u_Threshold >= 0.0) {
        // Soft knee: brightness just under the threshold fades in instead of popping.
        float b = max(c.r, max(c.g, c.b));
        float knee = max(u_Threshold * 0.25, 0.0001);
        float soft = clamp(b - u_Threshold + knee, 0.0, 2.0 * knee);
        soft = soft * soft / (4.0 * knee);
        c *= max(soft, b - u_Threshold) / max(b, 0.0001);
    }
    o_Color = vec4(c, 1.0);
}
)glsl";

// Offsets such as 1.3846 fall between two texels, so the source needs linear filtering for one
// fetch to stand for two taps. The weights add up to 1, which keeps overall brightness unchanged.
// A full blur takes one pass per axis.
const char* const blur = R"glsl(
in vec2 v_Uv;
layout(location = 0) out vec4 o_Color;
uniform sampler2D u_Source;
uniform vec2 u_Step;  // one texel along the blur direction, times the spread

void main() {
    // Nine gaussian taps folded into five bilinear fetches.
    vec3 c = texture(u_Source, v_Uv).rgb * 0.2270270;
    c += texture(u_Source, v_Uv + u_Step * 1.3846154).rgb * 0.3162162;
    c += texture(u_Source, v_Uv - u_Step * 1.3846154).rgb * 0.3162162;
    c += texture(u_Source, v_Uv + u_Step * 3.2307692).rgb * 0.0702703;
    c += texture(u_Source, v_Uv - u_Step * 3.2307692).rgb * 0.0702703;
    o_Color = vec4(c, 1.0);
}
)glsl";

// The order matters: the blur mix comes before bloom is added, and tone mapping runs while values
// can still exceed 1. The clamp before pow() keeps its base from being negative, which GLSL leaves
// undefined; the last clamp catches what contrast and brightness push out of range. A contrast of
// 1.2 moves 0.75 to 0.8. Because texelFetch uses gl_FragCoord, the scene texture must match the
// output pixel for pixel, starting at the origin.
const char* const composite = R"glsl(
in vec2 v_Uv;
layout(location = 0) out vec4 o_Color;
uniform sampler2D u_Scene;
uniform sampler2D u_Bloom;
uniform sampler2D u_Blur;
uniform float u_BloomIntensity;
uniform float u_BlurAmount;
uniform float u_ToneMap;
uniform float u_Curves;
uniform vec3 u_Gamma;
uniform vec3 u_Grade;  // contrast, saturation, brightness

vec3 acesFilm(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
    // The scene maps one texel to one pixel: fetching skips the filtering work.
    vec3 c = texelFetch(u_Scene, ivec2(gl_FragCoord.xy), 0).rgb;
    if (u_BlurAmount > 0.0) c = mix(c, texture(u_Blur, v_Uv).rgb, u_BlurAmount);
    if (u_BloomIntensity > 0.0) c += texture(u_Bloom, v_Uv).rgb * u_BloomIntensity;
    // The filmic curve lifts mid-tones; exposure 0.8 keeps mid grey near where it sits untone-mapped.
    if (u_ToneMap > 0.5) c = acesFilm(c * 0.8);
    c = clamp(c, 0.0, 1.0);
    if (u_Curves > 0.5) {
        c = pow(c, u_Gamma);
        c = (c - 0.5) * u_Grade.x + 0.5;
        float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = mix(vec3(luma), c, u_Grade.y) + u_Grade.z;
    }
    o_Color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)glsl";

}  // namespace

// The single empty variant makes 0 the only valid variant index, here and in the two programs
// below.
const ProgramSource& postDownsampleProgram() {
    static const ProgramSource source{"post_downsample", {fullscreenVertex}, {downsample}, {}, {""}, {}};
    return source;
}

const ProgramSource& postBlurProgram() {
    static const ProgramSource source{"post_blur", {fullscreenVertex}, {blur}, {}, {""}, {}};
    return source;
}

const ProgramSource& postCompositeProgram() {
    static const ProgramSource source{"post_composite", {fullscreenVertex}, {composite}, {}, {""}, {}};
    return source;
}

}  // namespace engine::render::shaders
