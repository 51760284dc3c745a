/*
 * Turns a pair of GLSL sources into a linked program, either from the binary cache or by compiling
 * both stages and linking them. A program compiled here is stored back in the cache when there is
 * a cache folder and the driver supports it. Uniform locations are then looked up by name and
 * remembered per program.
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/render/ProgramBinaryCache.h"

namespace engine::render {

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and is 0 when there is no log. At least one
    // zeroed char is kept, so the result is then an empty string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

// Returns 0 on failure, with the shader already deleted. On success the caller owns the shader and
// has to delete it.
GLuint compile(GLenum stage, const std::string& source, const std::string& name, std::string* error) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error)
            *error = "shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     ") does not compile: " + shaderLog(s);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::build(const std::string& name, const std::string& vertexSource,
                                            const std::string& fragmentSource, std::string* error) {
    // A cache hit skips compiling and linking altogether, and `error` is left untouched.
    if (GLuint cached = ProgramBinaryCache::load(vertexSource, fragmentSource)) {
        std::unique_ptr<GlProgram> p(new GlProgram());
        p->name_ = name;
        p->id_ = cached;
        return p;
    }
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return nullptr;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    std::unique_ptr<GlProgram> p(new GlProgram());
    p->name_ = name;
    p->id_ = glCreateProgram();
    glAttachShader(p->id_, vs);
    glAttachShader(p->id_, fs);
    const bool keep = !ProgramBinaryCache::folder().empty() && ProgramBinaryCache::supported();
    // The hint takes effect at the next link, so it must be set before glLinkProgram.
    if (keep) glProgramParameteri(p->id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p->id_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p->id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p->id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(p->id_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error) *error = "shader '" + name + "' does not link: " + log.data();
        // The program is already owned by p, so returning deletes it.
        return nullptr;
    }
    if (keep) ProgramBinaryCache::store(p->id_, vertexSource, fragmentSource);
    return p;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GLint GlProgram::uniform(const std::string& uniformName) {
    auto it = locations_.find(uniformName);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, uniformName.c_str());
    // A location of -1 is remembered too, so a missing uniform costs one driver query and not one
    // per call.
    locations_.emplace(uniformName, loc);
    return loc;
}

}  // namespace engine::render
