#include "engine/render/shaders/ShaderSources.h"

namespace engine::render::shaders {

namespace {

const char* const vertex = R"glsl(
layout(location = 0) in vec2 a_Position;  // pixels, origin bottom left
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Local;     // 0..1 across the image, for fills
layout(location = 4) in vec2 a_Fill;      // method, amount
uniform vec2 u_ScreenSize;
out vec2 v_Uv;
out vec4 v_Color;
out vec2 v_Local;
out vec2 v_Fill;

void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Local = a_Local;
    v_Fill = a_Fill;
    gl_Position = vec4(a_Position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)glsl";

const char* const fragment = R"glsl(
in vec2 v_Uv;
in vec4 v_Color;
in vec2 v_Local;
in vec2 v_Fill;
layout(location = 0) out vec4 o_Color;
uniform sampler2D u_Texture;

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
    o_Color = texture(u_Texture, v_Uv) * v_Color;
}
)glsl";

}  // namespace

const ProgramSource& uiProgram() {
    static const ProgramSource source{"ui", {vertex}, {fragment}, {}, {""}};
    return source;
}

}  // namespace engine::render::shaders
