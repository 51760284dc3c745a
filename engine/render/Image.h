#pragma once
// An RGBA picture read back from the renderer. Rows go bottom first, like the screen: pixel(x, y) uses
// screen coordinates with the origin at the bottom left.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

class Image {
  public:
    Image() = default;
    Image(int width, int height) { resize(width, height); }
    void resize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    Rgba8 pixel(int x, int y) const;

    // PNG with the top row first, as image viewers expect.
    bool writePng(const std::string& path, std::string* error) const;

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine::render
