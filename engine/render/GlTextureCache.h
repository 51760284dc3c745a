#pragma once
// GPU copies of game textures, made on first use and dropped once nobody holds the texture.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/platform/Gl.h"
#include "engine/render/Texture.h"

namespace engine::render {

class GlTextureCache {
  public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Uploads the texture when it is new or its pixels changed.
    GLuint get(const TexturePtr& texture);
    // Frees the copies of textures that no longer exist.
    void sweep();
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        GLuint id = 0;
        std::uint32_t version = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};

// A one-pixel texture of one colour, for draws that sample a texture they do not have.
GLuint makeSolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

}  // namespace engine::render
