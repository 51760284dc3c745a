/*
 * Draws interface quads from pixel coordinates, with partial fills, rounded or elliptical outlines
 * and soft edges worked out per pixel. Everything that varies between images travels in vertex
 * attributes, so quads that share a texture and screen size need no uniform change between them.
 */
#include "engine/render/shaders/ShaderSources.h"

namespace engine::render::shaders {

namespace {

// On a screen 1920 wide, x = 0, 960 and 1920 become -1, 0 and 1 in clip space.
const char* const vertex = R"glsl(
layout(location = 0) in vec2 a_Position;  // pixels, origin bottom left
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Local;     // 0..1 across the image, for fills
layout(location = 4) in vec2 a_Fill;      // method, amount
layout(location = 5) in vec3 a_Shape;     // 0 rectangle, 1 rounded, 2 ellipse; radius and softness in pixels
layout(location = 6) in vec4 a_Box;       // pixel position inside the quad, the quad's size in pixels
uniform vec2 u_ScreenSize;
out vec2 v_Uv;
out vec4 v_Color;
out vec2 v_Local;
out vec2 v_Fill;
out vec3 v_Shape;
out vec4 v_Box;

void main() {
    v_Shape = a_Shape;
    v_Box = a_Box;
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Local = a_Local;
    v_Fill = a_Fill;
    gl_Position = vec4(a_Position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)glsl";

// Fills discard where t reaches the amount, so 0 draws nothing and 0.25 of the radial fill keeps
// the first quarter turn from the top. The corner radius is capped at half the shorter side. For a
// 100 by 40 box with radius 10, the centre gives q = (-40, -10) and a distance of -20, its depth
// below the nearest edge. Softness 0 still gets a one-pixel ramp, with coverage 0.5 on the
// outline; a plain rectangle without softness skips this and keeps hard edges.
const char* const fragment = R"glsl(
in vec2 v_Uv;
in vec4 v_Color;
in vec2 v_Local;
in vec2 v_Fill;
in vec3 v_Shape;
in vec4 v_Box;
layout(location = 0) out vec4 o_Color;
uniform sampler2D u_Texture;

// Signed distance in pixels to the outline (negative inside).
float outline() {
    vec2 half_size = v_Box.zw * 0.5;
    vec2 p = v_Box.xy - half_size;
    if (v_Shape.x < 1.5) {
        float r = min(v_Shape.y, min(half_size.x, half_size.y));
        vec2 q = abs(p) - half_size + r;
        return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    }
    // An ellipse: the distance is scaled back to pixels by the gradient, exact enough for an edge.
    vec2 n = p / max(half_size, vec2(1e-3));
    float k = length(n);
    vec2 grad = n / max(half_size, vec2(1e-3));
    return (k - 1.0) * k / max(length(grad), 1e-6);
}

void main() {
    float method = v_Fill.x;
    float amount = v_Fill.y;
    if (method > 0.5) {
        float t;
        if (method < 1.5) {
            t = v_Local.x;
        } else if (method < 2.5) {
            t = v_Local.y;
        } else {
            vec2 d = v_Local - 0.5;
            t = atan(d.x, d.y) * 0.15915494;  // 0 at the top, growing clockwise
            if (t < 0.0) t += 1.0;
        }
        if (t >= amount) discard;
    }
    float coverage = 1.0;
    if (v_Shape.x > 0.5 || v_Shape.z > 0.0) {
        float edge = max(v_Shape.z, 1.0);
        coverage = clamp(0.5 - outline() / edge, 0.0, 1.0);
        if (v_Shape.z > 0.0) coverage = smoothstep(0.0, 1.0, coverage);
        if (coverage <= 0.0) discard;
    }
    o_Color = texture(u_Texture, v_Uv) * v_Color;
    o_Color.a *= coverage;
}
)glsl";

}  // namespace

// The table is built on the first call and lives until exit, so pointers to it can be kept.
const ProgramSource& uiProgram() {
    static const ProgramSource source{"ui", {vertex}, {fragment}, {}, {""}, {}};
    return source;
}

}  // namespace engine::render::shaders
