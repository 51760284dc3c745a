/*
 * Draws geometry for its depth alone, as seen from the light.
 */
#include "engine/render/shaders/ShaderSources.h"

namespace engine::render::shaders {

namespace {

// There is no curved-world bend here, matching the flat positions the lit shader looks up.
const char* const vertex = R"glsl(
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Model;
uniform mat4 u_LightViewProj;
void main() {
    gl_Position = u_LightViewProj * (u_Model * vec4(a_Position, 1.0));
}
)glsl";

// Depth is written without any fragment output.
const char* const fragment = R"glsl(
void main() {}
)glsl";

}  // namespace

const ProgramSource& shadowCasterProgram() {
    static const ProgramSource source{"shadow_caster", {vertex}, {fragment}, {}, {""}, {}};
    return source;
}

}  // namespace engine::render::shaders
