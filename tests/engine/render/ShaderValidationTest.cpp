/*
 * Writes every combination of program, variant, missing optional textures, GLSL flavour and stage
 * to a file in a temporary folder and expects glslangValidator to accept it. The last loop then
 * checks that the program list includes the world program of each shader kind, as a kind absent
 * from the list would go unchecked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/shaders/ShaderSources.h"

namespace engine::render {
namespace {

// The desktop driver accepts things an ES 3.0 phone driver rejects, so every variant is also checked
// against the reference compiler for both versions.
TEST(RenderShaders, EveryVariantIsValidGlsl330AndGlslEs300) {
    ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
        << "glslangValidator is missing (Debian package glslang-tools)";
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("velkmoto-glsl-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const shaders::ProgramSource* p : shaders::allPrograms()) {
        // An empty variant list would check nothing and still pass.
        ASSERT_FALSE(p->variants.empty()) << p->name;
        // The inner loop counts through bit masks of the optional textures: two textures give 0 to
        // 3, and none still gives one pass with 0.
        for (size_t v = 0; v < p->variants.size(); ++v)
            for (unsigned missing = 0; missing < (1u << p->optionalTextures.size()); ++missing)
                for (bool es : {false, true})
                    for (bool vertex : {true, false}) {
                        // The validator picks the shader stage from the extension.
                        fs::path file = dir / (std::string(p->name) + "_" + std::to_string(v) + "_" +
                                               std::to_string(missing) + (es ? "_es" : "_core") +
                                               (vertex ? ".vert" : ".frag"));
                        // The stream is a temporary, so the file is closed before the validator
                        // reads it.
                        std::ofstream(file) << shaders::compose(vertex ? p->vertex : p->fragment, es,
                                                                shaders::variantDefines(*p, v, missing));
                        fs::path log = file;
                        log += ".log";
                        std::string cmd =
                            "glslangValidator '" + file.string() + "' > '" + log.string() + "' 2>&1";
                        int rc = std::system(cmd.c_str());
                        std::ifstream in(log);
                        std::string output((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
                        EXPECT_EQ(rc, 0) << file << "\n" << output;
                    }
    }
    std::vector<const shaders::ProgramSource*> all = shaders::allPrograms();
    for (int k = 0; k < ShaderKindCount; ++k)
        EXPECT_NE(std::find(all.begin(), all.end(), &shaders::worldProgram(static_cast<ShaderKind>(k))),
                  all.end());
}

}  // namespace
}  // namespace engine::render
