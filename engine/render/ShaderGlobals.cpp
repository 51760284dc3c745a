/*
 * Keeps one process-wide set of named floats and vectors behind static calls. Floats and vectors
 * are separate maps, so one name can hold a value in each, and colours are stored as vectors.
 */
#include "engine/render/ShaderGlobals.h"

namespace engine {

namespace {

// Built on first use, so setting a value during static initialisation works too.
render::GlobalShaderParams& store() {
    static render::GlobalShaderParams s;
    return s;
}

}  // namespace

void ShaderGlobals::setFloat(const std::string& name, float value) {
    store().setFloat(name, value);
}

float ShaderGlobals::getFloat(const std::string& name, float fallback) {
    auto it = store().floats.find(name);
    return it == store().floats.end() ? fallback : it->second;
}

bool ShaderGlobals::hasFloat(const std::string& name) {
    return store().floats.count(name) != 0;
}

void ShaderGlobals::setVector(const std::string& name, const Vec4& value) {
    store().setVector(name, value);
}

Vec4 ShaderGlobals::getVector(const std::string& name, const Vec4& fallback) {
    auto it = store().vectors.find(name);
    return it == store().vectors.end() ? fallback : it->second;
}

void ShaderGlobals::setColor(const std::string& name, const Color& c) {
    setVector(name, {c.r, c.g, c.b, c.a});
}

Color ShaderGlobals::getColor(const std::string& name, const Color& fallback) {
    // Looks in the vector map, so a value set through setVector() also reads back as a colour.
    auto it = store().vectors.find(name);
    if (it == store().vectors.end()) return fallback;
    const Vec4& v = it->second;
    return {v.x, v.y, v.z, v.w};
}

// A live reference, not a snapshot: later sets and clear() show through it.
const render::GlobalShaderParams& ShaderGlobals::all() {
    return store();
}

void ShaderGlobals::clear() {
    store().floats.clear();
    store().vectors.clear();
}

}  // namespace engine
