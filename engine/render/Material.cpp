/*
 * Stores named shader parameters in one map per type and raises the version on each set, even when
 * the value is the same. The find methods return null for an unset name, and getFloat() and
 * getColor() build on them to supply a fallback.
 */
#include "engine/render/Material.h"

namespace engine::render {

void Material::setFloat(const std::string& name, float v) {
    floats_[name] = v;
    ++version_;
}

void Material::setColor(const std::string& name, const Color& c) {
    // The main colour lives in its own field, so "_Color" never enters colors_ and code walking
    // colors() will not meet it.
    if (name == "_Color") {
        color_ = c;
    } else {
        colors_[name] = c;
    }
    ++version_;
}

void Material::setTexture(const std::string& name, TexturePtr t) {
    // A null texture removes the entry, so a pointer from findTexture() is never to a null
    // texture. Removal also invalidates such pointers taken earlier.
    if (t) {
        textures_[name] = std::move(t);
    } else {
        textures_.erase(name);
    }
    ++version_;
}

const float* Material::findFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? nullptr : &it->second;
}

const Color* Material::findColor(const std::string& name) const {
    // Never null for this name, so getColor("_Color", fallback) ignores its fallback.
    if (name == "_Color") return &color_;
    auto it = colors_.find(name);
    return it == colors_.end() ? nullptr : &it->second;
}

const TexturePtr* Material::findTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : &it->second;
}

float Material::getFloat(const std::string& name, float fallback) const {
    const float* v = findFloat(name);
    return v ? *v : fallback;
}

Color Material::getColor(const std::string& name, const Color& fallback) const {
    const Color* c = findColor(name);
    return c ? *c : fallback;
}

}  // namespace engine::render
