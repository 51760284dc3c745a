#include "engine/render/Image.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine::render {

void Image::resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

Rgba8 Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool Image::writePng(const std::string& path, std::string* error) const {
    if (empty()) {
        if (error) *error = "cannot write an empty image to " + path;
        return false;
    }
    // A negative stride walks the rows from the last (the top) to the first.
    const int stride = width_ * 4;
    const std::uint8_t* top = pixels_.data() + static_cast<size_t>(height_ - 1) * stride;
    if (!stbi_write_png(path.c_str(), width_, height_, 4, top, -stride)) {
        if (error) *error = "could not write PNG " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine::render
