#pragma once
// A texture as the game sees it: RGBA bytes in memory, uploaded by the renderer when first drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"

namespace engine::render {

enum class TextureFilter : std::uint8_t { Linear, Nearest };
enum class TextureWrap : std::uint8_t { Repeat, Clamp };

class Texture {
  public:
    // Rows go bottom first (row 0 is v = 0), four bytes a pixel; the byte count must be w * h * 4.
    static std::shared_ptr<Texture> fromRgba(int width, int height, std::vector<std::uint8_t> rgba,
                                             TextureFilter filter = TextureFilter::Linear,
                                             TextureWrap wrap = TextureWrap::Repeat);
    static std::shared_ptr<Texture> solid(const Color& color);
    // A checkerboard of `cells` x `cells` squares, handy for grounds and tests.
    static std::shared_ptr<Texture> checker(int size, int cells, const Color& a, const Color& b);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    TextureFilter filter() const { return filter_; }
    TextureWrap wrap() const { return wrap_; }
    // Unique for the process lifetime, so a renderer can key its uploads on it.
    std::uint64_t id() const { return id_; }
    // Bumped by every pixel change; the renderer re-uploads when it differs from what it has.
    std::uint32_t version() const { return version_; }
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);

  private:
    Texture() = default;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrap_ = TextureWrap::Repeat;
    std::uint64_t id_ = 0;
    std::uint32_t version_ = 0;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace engine::render
