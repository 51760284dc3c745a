#pragma once
// GLSL sources as C++ raw strings. Bodies carry no version line: compose() prepends "#version 330 core"
// or "#version 300 es" with precision statements, so every body is written in the subset both accept.
#include <string>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/Material.h"

namespace engine::render::shaders {

enum class PropertyType { Float, Color, Texture };
enum class DefaultTexture { White, Black };

// A material parameter a shader reads; the uniform has the same name.
struct ShaderProperty {
    const char* name;
    PropertyType type;
    Vec4 value{};  // default for floats (x) and colours
    DefaultTexture texture = DefaultTexture::White;
};

struct ProgramSource {
    const char* name;
    std::vector<const char*> vertex;  // concatenated in order
    std::vector<const char*> fragment;
    std::vector<ShaderProperty> properties;
    // Defines that select variants; each combination that is used gets its own program.
    std::vector<std::string> variants;
    // Texture properties a material may leave unset: a program for such a material is built with
    // NO<name> defined (NO_MainTex) and uses the default's value instead of sampling it.
    std::vector<const char*> optionalTextures;
};

std::string compose(const std::vector<const char*>& parts, bool es, const std::string& defines);
// The defines of a variant built for materials that lack the optional textures whose bits are set.
std::string variantDefines(const ProgramSource& src, size_t variant, unsigned missingTextures);

// Chunks shared between programs.
extern const char* const worldVertexCommon;    // attributes, matrices, curved-world bend
extern const char* const worldFragmentCommon;  // light, fog
extern const char* const fullscreenVertex;     // one triangle over the screen, v_Uv 0..1

const ProgramSource& litProgram();
const ProgramSource& unlitProgram();
const ProgramSource& waterProgram();
const ProgramSource& skyProgram();            // reads the baked map, adds the sun
const ProgramSource& skyWithoutSunProgram();  // for views the sun's glow does not reach
const ProgramSource& skyBakeProgram();        // the sky's map, a direction to each texel
const ProgramSource& shadowCasterProgram();
const ProgramSource& uiProgram();
const ProgramSource& postDownsampleProgram();  // 2x or 4x box filter with an optional bright threshold
const ProgramSource& postBlurProgram();        // separable 9-tap gaussian
const ProgramSource& postCompositeProgram();   // blur mix, bloom add, tone map, colour curves

const ProgramSource& worldProgram(ShaderKind kind);
// Every program, for validation.
std::vector<const ProgramSource*> allPrograms();

}  // namespace engine::render::shaders
