/*
 * Builds textures in main memory and stamps them so that a renderer can tell when to upload. The
 * factories end in fromRgba, which assigns a fresh id and hands the bytes to setPixels, where the
 * size is checked and the version raised.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine::render {

namespace {
// Atomic, so textures made on several threads still get distinct ids; 0 is left to mean none
// assigned.
std::atomic<std::uint64_t> nextTextureId{1};

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
}  // namespace

std::shared_ptr<Texture> Texture::fromRgba(int width, int height, std::vector<std::uint8_t> rgba,
                                           TextureFilter filter, TextureWrap wrap) {
    std::shared_ptr<Texture> t(new Texture());
    t->id_ = nextTextureId.fetch_add(1);
    t->filter_ = filter;
    t->wrap_ = wrap;
    t->setPixels(width, height, std::move(rgba));
    return t;
}

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Checked before any member changes, so a throw leaves the old picture and version intact. The
    // cast makes the product size_t, where int could overflow.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("Texture::setPixels: byte count does not match width * height * 4");
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

std::shared_ptr<Texture> Texture::solid(const Color& c) {
    return fromRgba(1, 1, {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}, TextureFilter::Nearest);
}

std::shared_ptr<Texture> Texture::checker(int size, int cells, const Color& a, const Color& b) {
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
    // Both limits prevent a division by zero: cells may be 0, and more cells than pixels would
    // give a square of 0. Size 64 with 8 cells gives squares of 8 pixels.
    int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Color& c = ((x / cell + y / cell) % 2 == 0) ? a : b;
            std::uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = toByte(c.a);
        }
    return fromRgba(size, size, std::move(px));
}

}  // namespace engine::render
