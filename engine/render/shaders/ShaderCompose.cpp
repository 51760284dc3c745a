/*
 * Assembles GLSL text from the program tables and maps shader kinds to their programs. The defines
 * that variantDefines returns are in the form compose() takes, and both stages of a program should
 * get the same ones.
 */
#include <stdexcept>

#include "engine/render/shaders/ShaderSources.h"

namespace engine::render::shaders {

std::string compose(const std::vector<const char*>& parts, bool es, const std::string& defines) {
    // GLSL wants #version ahead of everything else, and ES has no default precision for fragment
    // floats or shadow samplers.
    std::string s = es ? "#version 300 es\n"
                         "precision highp float;\n"
                         "precision highp int;\n"
                         "precision highp sampler2D;\n"
                         "precision highp sampler2DShadow;\n"
                         "precision mediump samplerCube;\n"
                       : "#version 330 core\n";
    s += defines;
    for (const char* p : parts) s += p;
    return s;
}

std::string variantDefines(const ProgramSource& src, size_t variant, unsigned missingTextures) {
    // at() throws std::out_of_range for a variant the program lacks.
    std::string defines = src.variants.at(variant);
    // The names bring their own underscore: for lit, missingTextures = 2 appends "#define
    // NO_MaskTex".
    for (size_t i = 0; i < src.optionalTextures.size(); ++i)
        if (missingTextures & (1u << i))
            defines += std::string("#define NO") + src.optionalTextures[i] + "\n";
    return defines;
}

const ProgramSource& worldProgram(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit:
            return litProgram();
        case ShaderKind::Unlit:
            return unlitProgram();
        case ShaderKind::Water:
            return waterProgram();
        case ShaderKind::Sky:
            return skyProgram();
    }
    throw std::logic_error("unknown shader kind");
}

// The list is kept by hand, so a new program is validated only once it is added here.
std::vector<const ProgramSource*> allPrograms() {
    return {&litProgram(),
            &unlitProgram(),
            &waterProgram(),
            &skyProgram(),
            &skyWithoutSunProgram(),
            &skyBakeProgram(),
            &shadowCasterProgram(),
            &uiProgram(),
            &postDownsampleProgram(),
            &postBlurProgram(),
            &postCompositeProgram()};
}

}  // namespace engine::render::shaders
