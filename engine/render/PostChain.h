#pragma once
// Full-screen effects on the finished world picture: bloom, blur, tone mapping and colour curves,
// written into the output target.
#include <memory>
#include <string>

#include "engine/render/FrameParams.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTarget.h"

namespace engine::render {

class PostChain {
  public:
    static std::unique_ptr<PostChain> create(bool es, std::string* error);
    ~PostChain();

    // Whether a frame with these settings needs the world drawn offscreen first.
    static bool needed(const FrameParams& frame, bool hdr);
    // Reads `scene`, writes into framebuffer `output` of the given size. Returns the number of draw calls.
    int run(const GlTarget& scene, GLuint output, int width, int height, const FrameParams& frame, bool hdr,
            std::string* error);

  private:
    PostChain() = default;
    void pass(GLuint source, const GlTarget& dest);
    GLuint blurred(GlTarget& a, GlTarget& b, float step, int iterations);

    std::unique_ptr<GlProgram> downsample_, blur_, composite_;
    GlTarget bloomA_, bloomB_, blurA_, blurB_;
    GLuint vao_ = 0, black_ = 0;
    int draws_ = 0;
};

}  // namespace engine::render
