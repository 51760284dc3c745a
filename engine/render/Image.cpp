#include "engine/render/Image.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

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
    // A negative stride walks the rows from the last (the top) to the first. Encoded in memory first so
    // every byte written, and the close, can be checked: a full disk is an error, not an empty picture.
    const int stride = width_ * 4;
    const std::uint8_t* top = pixels_.data() + static_cast<size_t>(height_ - 1) * stride;
    std::vector<unsigned char> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width_, height_, 4, top, -stride)) {
        if (error) *error = "could not encode PNG " + path;
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "could not write PNG " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool wrote = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        if (error) *error = "could not write PNG " + path + ": " + std::strerror(wrote ? errno : writeErrno);
        return false;
    }
    return true;
}

}  // namespace engine::render
