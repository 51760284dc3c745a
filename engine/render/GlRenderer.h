#pragma once
// The OpenGL backend (3.3 core on desktop, ES 3.0 on phones). Needs a current context, e.g. a Window's.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowCasterSplit.h"

namespace engine::render {

class WorldPass;
class UiPass;
class PostChain;
class TextCache;

struct GlRendererOptions {
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    int shadowMapSize = 1024;
    int skyMapSize = 1024;  // the baked sky's map, texels square, at quality 1; half that at quality 0
};

class GlRenderer final : public Renderer {
  public:
    // Null, with the reason, when the shaders do not build on this context. Missing fonts do not fail
    // creation: text is skipped and textError() says which file is missing.
    static std::unique_ptr<GlRenderer> create(const GlRendererOptions& options, std::string* error);
    ~GlRenderer() override;

    const char* name() const override { return "opengl"; }
    void render(const FrameParams& frame, const SceneDrawList& scene, const UiDrawList& ui) override;
    bool readPixels(Image& out, std::string* error = nullptr) override;
    const FrameStats& lastFrameStats() const override { return stats_; }

    bool isEs() const { return es_; }
    // Times each pass of the frames that follow into lastFrameStats().passTimes.
    void setPassTiming(bool on) { timing_ = on; }
    // False where the driver cannot render to floating-point targets; HDR cameras then render in 8 bits.
    bool hdrSupported() const { return hdrSupported_; }
    bool textReady(std::string* error) const;
    size_t cachedTextCount() const;
    // World programs compiled so far: each is built the first time something is drawn with it.
    int compiledWorldPrograms() const;

  private:
    GlRenderer() = default;
    void cull(const FrameParams& frame, const SceneDrawList& scene, const CameraParams& camera, float aspect);
    bool renderShadows(const FrameParams& frame, const SceneDrawList& scene, const CameraParams& camera,
                       float aspect, struct WorldFrame& world);
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        // The smallest rectangle holding both; an empty one adds nothing.
        TexelRect united(const TexelRect& o) const;
    };
    // The shadow-map texels the casters' bounding spheres cover (empty: all zero).
    static TexelRect casterTexels(const std::vector<const DrawItem*>& casters, const Mat4& lightViewProj,
                                  int size);
    void drawCasters(const GlTarget& target, const std::vector<const DrawItem*>& casters,
                     const Mat4& lightViewProj, bool clear);

    GlRendererOptions options_;
    bool es_ = false;
    bool hdrSupported_ = true;
    bool timing_ = false;
    std::unique_ptr<WorldPass> world_;
    std::unique_ptr<UiPass> ui_;
    std::unique_ptr<PostChain> post_;
    std::unique_ptr<TextCache> text_;
    GlTarget scene_, capture_, shadow_, stillShadow_, worldTarget_;

    std::vector<const DrawItem*> opaque_, transparent_, casters_, stillCasters_, movingCasters_;
    std::vector<bool> inLightVolume_;  // for each of casters_
    ShadowCasterSplit casterSplit_;
    float shadowRadius_ = 0;  // the still map's window size, held between frames
    // The moving casters are drawn over a copy of the still map; only the texels they covered the last
    // time need copying back, unless the still map has been drawn again since.
    TexelRect copyDirty_;
    bool copyStale_ = true;
    const DrawItem* sky_ = nullptr;
    FrameStats stats_;
    GLuint lastOutput_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
    bool haveFrame_ = false;
    std::string frameError_;
};

}  // namespace engine::render
