#pragma once
// What a mesh looks like: a shader kind, a main colour and named parameters the shader reads.
// Parameter names are the shader's uniform names ("_TintColor", "_Rotation", "_MainTex", ...);
// a parameter the material does not set falls back to the frame's global of that name, then to
// the shader's default.
#include <cstdint>
#include <map>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine::render {

enum class ShaderKind : std::uint8_t {
    Lit,    // half-Lambert, ambient, rim light, fog; shadows and specular at quality 1
    Unlit,  // colour times texture, fog
    Sky,    // paints the whole background; the item's mesh and matrix are ignored
    Water,  // animated waves, fresnel, glints
};
inline constexpr int ShaderKindCount = 4;

enum class BlendMode : std::uint8_t {
    Opaque,
    Transparent,  // alpha blended, drawn after the opaque world, back to front
    Additive,
};

class Material {
  public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, const Color& color = Color::white())
        : shader_(shader), color_(color) {}

    ShaderKind shader() const { return shader_; }
    void setShader(ShaderKind s) { shader_ = s, ++version_; }
    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c, ++version_; }
    BlendMode blend() const { return blend_; }
    void setBlend(BlendMode b) { blend_ = b, ++version_; }
    // Draws both faces; for leaves, flags and thin quads seen from either side.
    bool doubleSided() const { return doubleSided_; }
    void setDoubleSided(bool d) { doubleSided_ = d, ++version_; }
    bool castsShadows() const { return castsShadows_; }
    void setCastsShadows(bool c) { castsShadows_ = c, ++version_; }

    void setFloat(const std::string& name, float v);
    void setColor(const std::string& name, const Color& c);
    void setTexture(const std::string& name, TexturePtr t);
    const float* findFloat(const std::string& name) const;
    const Color* findColor(const std::string& name) const;
    const TexturePtr* findTexture(const std::string& name) const;
    float getFloat(const std::string& name, float fallback = 0) const;
    Color getColor(const std::string& name, const Color& fallback = Color::white()) const;

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, TexturePtr>& textures() const { return textures_; }

    // Changes with every edit, so a renderer may skip re-sending an unchanged material.
    std::uint32_t version() const { return version_; }

  private:
    ShaderKind shader_;
    Color color_;
    BlendMode blend_ = BlendMode::Opaque;
    bool doubleSided_ = false;
    bool castsShadows_ = true;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, TexturePtr> textures_;
    std::uint32_t version_ = 0;
};

}  // namespace engine::render
