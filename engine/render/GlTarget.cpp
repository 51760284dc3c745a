/*
 * Builds and frees an offscreen framebuffer with an optional colour texture and one of two kinds
 * of depth storage. ensure() does the allocation and can be called before each use, since a
 * matching request returns at once. When size or format differs it drops the old GL objects
 * through destroy() and starts over, so texture names fetched earlier are stale after a rebuild.
 * bind() then directs drawing into the result. These calls need the owning GL context to be
 * current, and so does the destructor, which runs destroy().
 */
#include "engine/render/GlTarget.h"

namespace engine::render {

bool GlTarget::ensure(int width, int height, ColorFormat color, DepthFormat depth, std::string* error) {
    if (valid() && width == width_ && height == height_ && color == colorFormat_ && depth == depthFormat_)
        return true;
    // The new size and formats are stored after this call because destroy() zeroes width_ and
    // height_.
    destroy();
    width_ = width;
    height_ = height;
    colorFormat_ = color;
    depthFormat_ = depth;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (color != ColorFormat::None) {
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        if (color == ColorFormat::Rgba16F) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    } else {
        // Without a colour attachment, the draw and read buffers are switched off so the
        // framebuffer does not refer to a missing image. This setting belongs to the bound
        // framebuffer object, not to the context.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    if (depth == DepthFormat::Buffer) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    } else if (depth == DepthFormat::ShadowTexture) {
        glGenTextures(1, &depthTex_);
        glBindTexture(GL_TEXTURE_2D, depthTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling returns a comparison result instead of the raw depth. With LEQUAL, a reference
        // of 0.4 against a stored 0.5 passes and gives 1, while 0.6 gives 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex_, 0);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbinds on success and failure alike, so callers must call bind() before drawing. The status
    // was read first because it concerns the bound framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error)
            *error = "offscreen target " + std::to_string(width) + "x" + std::to_string(height) +
                     " is incomplete (status " + std::to_string(status) + ")";
        // Leaves valid() false, so the next ensure() tries again even with the same arguments.
        destroy();
        return false;
    }
    return true;
}

void GlTarget::destroy() {
    if (color_) glDeleteTextures(1, &color_);
    if (depthTex_) glDeleteTextures(1, &depthTex_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    fbo_ = color_ = depthTex_ = depthBuffer_ = 0;
    width_ = height_ = 0;
}

void GlTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

}  // namespace engine::render
