/*
 * Keeps one GL texture per game texture, keyed by the texture's id, and refreshes it when the
 * version number moves. get() creates the entry and uploads on demand, while sweep() deletes
 * entries whose source has expired. Entries hold weak pointers, so the cache does not keep a game
 * texture alive. The GL names belong to the cache, and deleting them, in sweep() or the
 * destructor, needs the context to be current.
 */
#include "engine/render/GlTextureCache.h"

namespace engine::render {

namespace {

void upload(GLuint id, const Texture& t) {
    glActiveTexture(GL_TEXTURE0 + kUploadTextureUnit);
    glBindTexture(GL_TEXTURE_2D, id);
    // Unpack settings are context state that other code may have changed. A leftover alignment of
    // 8 would read a 12-byte row of three pixels as 16 bytes and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels().data());
    bool linear = t.filter() == TextureFilter::Linear;
    // A linear 1x1 texture has no smaller levels to generate, so it uses plain linear filtering,
    // and nearest textures skip mipmaps too.
    bool mipmaps = linear && (t.width() > 1 || t.height() > 1);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = t.wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
}

GLuint GlTextureCache::get(const TexturePtr& texture) {
    if (!texture) return 0;
    Entry& e = entries_[texture->id()];
    if (e.id == 0) {
        glGenTextures(1, &e.id);
        e.source = texture;
        // One less than the current version forces the upload below. At version 0 the unsigned
        // field wraps to 4294967295, which still differs.
        e.version = texture->version() - 1;
    }
    if (e.version != texture->version()) {
        upload(e.id, *texture);
        e.version = texture->version();
    }
    return e.id;
}

void GlTextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// The caller owns the returned name and must delete it, as it is not entered in the cache. The
// texture stays bound on whichever unit was active.
GLuint makeSolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t pixel[4] = {r, g, b, a};
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

}  // namespace engine::render
