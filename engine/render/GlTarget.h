#pragma once
// An offscreen framebuffer: a colour texture and/or a depth buffer.
#include <string>

#include "engine/platform/Gl.h"

namespace engine::render {

enum class ColorFormat { None, Rgba8, Rgba16F };
enum class DepthFormat {
    None,
    Buffer,         // for depth testing only
    ShadowTexture,  // sampled with depth comparison
};

class GlTarget {
  public:
    GlTarget() = default;
    ~GlTarget() { destroy(); }
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Keeps the current buffers when they already match. False when the driver refuses the combination.
    bool ensure(int width, int height, ColorFormat color, DepthFormat depth, std::string* error);
    void destroy();
    void bind() const;

    GLuint framebuffer() const { return fbo_; }
    GLuint colorTexture() const { return color_; }
    GLuint depthTexture() const { return depthTex_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return fbo_ != 0; }

  private:
    GLuint fbo_ = 0, color_ = 0, depthTex_ = 0, depthBuffer_ = 0;
    int width_ = 0, height_ = 0;
    ColorFormat colorFormat_ = ColorFormat::None;
    DepthFormat depthFormat_ = DepthFormat::None;
};

}  // namespace engine::render
