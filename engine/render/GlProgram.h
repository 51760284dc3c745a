#pragma once
// A linked GLSL program with a cache of uniform locations.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/Gl.h"

namespace engine::render {

class GlProgram {
  public:
    // Null with the compiler's log in `error` when a stage does not compile or the program does not link.
    // Linked from the program binary cache when it holds these sources for this driver.
    static std::unique_ptr<GlProgram> build(const std::string& name, const std::string& vertexSource,
                                            const std::string& fragmentSource, std::string* error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    const std::string& name() const { return name_; }
    // -1 when the program has no such active uniform.
    GLint uniform(const std::string& uniformName);
    void use() const { glUseProgram(id_); }

  private:
    GlProgram() = default;
    GLuint id_ = 0;
    std::string name_;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::render
