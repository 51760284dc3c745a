/*
 * Draws a whole frame: it culls the scene, prepares the sky and the shadow map, draws the world,
 * runs the post chain, scales the result and puts the UI on top. The culled lists hold pointers
 * into the caller's draw list, so that list must stay unchanged until render returns. Shadows are
 * kept in two maps, one for casters that stand still and a copy of it over which the moving ones
 * are drawn. Each stage picks its target from the frame's size and options, and readPixels later
 * reads from the output that the last finished frame recorded.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Frustum.h"
#include "engine/render/PostChain.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/TextCache.h"
#include "engine/render/UiPass.h"
#include "engine/render/WorldPass.h"

namespace engine::render {

namespace {

// The radius is in world units: the mesh's own radius times the model's largest scale. The wave
// height is added after scaling, so a mesh of radius 2 at scale 3 with the default waves gives
// 6.25. The material is read without a check, so callers skip items that have none first.
float boundingRadius(const DrawItem& item) {
    float r = (item.custom ? item.custom->boundingRadius : primitiveBoundingRadius(item.mesh)) *
              item.model.maxScale();
    // Waves lift the surface off its mesh.
    if (item.material->shader() == ShaderKind::Water) r += item.material->getFloat("_WaveHeight", 0.25f);
    return r;
}

// Adds the time since the last mark to a pass, once the GPU has finished what was asked of it.
class PassClock {
  public:
    explicit PassClock(bool on) : on_(on) {
        // Work queued before the clock starts is finished first, so that it is not charged to the
        // first pass.
        if (on_) glFinish();
        last_ = std::chrono::steady_clock::now();
    }
    void mark(double& pass) {
        if (!on_) return;
        glFinish();
        auto now = std::chrono::steady_clock::now();
        // Times add up, because a pass can be marked more than once in a frame: the sky is, for
        // its bake and for its drawing. With timing off, mark returns before glFinish and the GPU
        // is not stalled.
        pass += std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
    }

  private:
    bool on_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace

GlRenderer::TexelRect GlRenderer::TexelRect::united(const TexelRect& o) const {
    // Without these two checks the zero corner of an empty rectangle would stretch the union: {0,
    // 0, 0, 0} with {100, 100, 120, 120} would give {0, 0, 120, 120}.
    if (o.empty()) return *this;
    if (empty()) return o;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

GlRenderer::TexelRect GlRenderer::casterTexels(const std::vector<const DrawItem*>& casters,
                                               const Mat4& lightViewProj, int size) {
    // The light's projection is orthographic: a world unit spans the length of a row in clip space.
    const float* m = lightViewProj.data();
    // The matrix data is column by column, so elements 0, 4 and 8 form the first row. Its length
    // is how far one world unit reaches in clip space along x.
    float sx = std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]);
    float sy = std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]);
    float half = 0.5f * static_cast<float>(size);
    TexelRect r;
    for (const DrawItem* item : casters) {
        Vec3 c = lightViewProj.transformPoint(item->model.translationPart());
        float radius = boundingRadius(*item);
        // A texel's worth of margin each side covers rounding at the sphere's edge.
        int x0 = static_cast<int>(std::floor((c.x - radius * sx + 1) * half)) - 1;
        int x1 = static_cast<int>(std::ceil((c.x + radius * sx + 1) * half)) + 1;
        int y0 = static_cast<int>(std::floor((c.y - radius * sy + 1) * half)) - 1;
        int y1 = static_cast<int>(std::ceil((c.y + radius * sy + 1) * half)) + 1;
        r = r.united({x0, y0, x1, y1});
    }
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, size), std::min(r.y1, size)};
    // Casters wholly off the map leave crossed edges after clamping. They become the zero
    // rectangle, so widths and heights computed from the result are never negative.
    return r.empty() ? TexelRect{} : r;
}

std::unique_ptr<GlRenderer> GlRenderer::create(const GlRendererOptions& options, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->options_ = options;
    r->es_ = !VELK_GL_IS_DESKTOP();
    r->world_ = WorldPass::create(r->es_, error);
    if (!r->world_) return nullptr;
    r->ui_ = UiPass::create(r->es_, error);
    if (!r->ui_) return nullptr;
    r->post_ = PostChain::create(r->es_, error);
    if (!r->post_) return nullptr;
    r->text_ = std::make_unique<TextCache>(options.font, options.boldFont);
    std::string ignored;
    // A tiny half-float target is tried out to learn whether HDR can be used. Failure is no reason
    // to refuse the context, so its message goes to a string that is dropped.
    r->hdrSupported_ = r->scene_.ensure(4, 4, ColorFormat::Rgba16F, DepthFormat::Buffer, &ignored);
    r->scene_.destroy();
    // GL keeps errors until they are read, so those raised during creation are cleared here and do
    // not count in the first frame's statistics.
    while (glGetError() != GL_NO_ERROR) {
    }
    return r;
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::textReady(std::string* error) const {
    return text_->ready(error);
}

int GlRenderer::compiledWorldPrograms() const {
    return world_->compiledPrograms();
}

size_t GlRenderer::cachedTextCount() const {
    return text_->size();
}

// Sorts the visible items into opaque and transparent lists and sets the sky aside. The sky skips
// the sphere test, and items without a material are dropped without counting as culled.
void GlRenderer::cull(const FrameParams& frame, const SceneDrawList& scene, const CameraParams& camera,
                      float aspect) {
    opaque_.clear();
    transparent_.clear();
    sky_ = nullptr;
    Frustum frustum(camera.viewMatrix(), camera.projectionMatrix(aspect),
                    CurvedWorld::fromGlobals(frame.globals));
    for (const DrawItem& item : scene.items) {
        if (!item.material) continue;
        if (item.material->shader() == ShaderKind::Sky) {
            sky_ = &item;  // the last sky wins; it covers the whole background
            continue;
        }
        if (!frustum.sphereVisible(item.model.translationPart(), boundingRadius(item))) {
            ++stats_.culled;
            continue;
        }
        (item.material->blend() == BlendMode::Opaque ? opaque_ : transparent_).push_back(&item);
    }
}

void GlRenderer::drawCasters(const GlTarget& target, const std::vector<const DrawItem*>& casters,
                             const Mat4& lightViewProj, bool clear) {
    target.bind();
    // glClear obeys the depth mask, so writing has to be on before the clear.
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // thin quads and planes cast too
    glDisable(GL_BLEND);
    // The offset pushes the stored depth away from the light, which keeps lit surfaces from
    // shadowing themselves. It is switched off again below so that the world's own depth is not
    // shifted.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    stats_.drawCalls += world_->drawShadowCasters(casters, lightViewProj);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Fills the shadow fields of `world` and returns true, or returns false and leaves them as they
// were when shadows are off or a map cannot be made. The still map is redrawn only when the caster
// split asks for it; moving casters cost a partial copy and their own draws.
bool GlRenderer::renderShadows(const FrameParams& frame, const SceneDrawList& scene,
                               const CameraParams& camera, float aspect, WorldFrame& world) {
    if (frame.quality < 1 || !frame.light.shadows || frame.light.shadowStrength <= 0) return false;
    int size = std::max(options_.shadowMapSize, 64);
    // The window moves in eighths of its radius, so the still casters' map lasts while the view moves.
    ShadowFit fit = fitShadow(camera, aspect, frame.light, size, 0.125f, &shadowRadius_);
    // Casters outside the view still throw shadows into it, so they are culled against the light instead.
    Frustum lightVolume(fit.lightView, fit.lightProjection, CurvedWorld{});
    // casters_ and inLightVolume_ run in step: entry i of one belongs to entry i of the other.
    // Casters outside the light's volume stay in the list with a false flag and are not removed.
    casters_.clear();
    inLightVolume_.clear();
    for (const DrawItem& item : scene.items) {
        const Material* m = item.material;
        if (!m || m->shader() != ShaderKind::Lit || !m->castsShadows() || m->blend() == BlendMode::Additive)
            continue;
        casters_.push_back(&item);
        inLightVolume_.push_back(
            lightVolume.sphereVisible(item.model.translationPart(), boundingRadius(item)));
    }
    // This must be checked before ensure: a missing or resized map loses its contents, and
    // afterwards the size would no longer show it. Invalidating the split makes it forget what was
    // drawn.
    if (!stillShadow_.valid() || stillShadow_.width() != size) casterSplit_.invalidate();
    if (!stillShadow_.ensure(size, size, ColorFormat::None, DepthFormat::ShadowTexture, &frameError_))
        return false;
    // The level's standing casters are drawn when they or the window change; what moves goes over a copy.
    if (casterSplit_.update(fit.window, casters_, inLightVolume_, stillCasters_, movingCasters_)) {
        drawCasters(stillShadow_, stillCasters_, fit.lightViewProj, true);
        stats_.shadowBakes = 1;
        copyStale_ = true;
    }
    GLuint map = stillShadow_.depthTexture();
    // With nothing moving, the still map is used directly and the copy is left alone. copyDirty_
    // then still names the texels where old moving casters remain in the copy, ready for the next
    // frame that needs it.
    if (!movingCasters_.empty()) {
        if (!shadow_.valid() || shadow_.width() != size) copyStale_ = true;
        if (!shadow_.ensure(size, size, ColorFormat::None, DepthFormat::ShadowTexture, &frameError_))
            return false;
        TexelRect now = casterTexels(movingCasters_, fit.lightViewProj, size);
        // What the casters covered the last time and what they cover now, as one rectangle.
        TexelRect back = (copyStale_ ? TexelRect{0, 0, size, size} : copyDirty_).united(now);
        if (!back.empty()) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, stillShadow_.framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow_.framebuffer());
            // Depth can only be blitted with GL_NEAREST and between matching depth formats, which
            // is why both maps are made with the same one.
            glBlitFramebuffer(back.x0, back.y0, back.x1, back.y1, back.x0, back.y0, back.x1, back.y1,
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        }
        stats_.shadowTexelsCopied = (back.x1 - back.x0) * (back.y1 - back.y0);
        copyStale_ = false;
        copyDirty_ = now;
        // No clear here: the copied depth of the still casters has to remain under the moving
        // ones.
        drawCasters(shadow_, movingCasters_, fit.lightViewProj, false);
        map = shadow_.depthTexture();
    }
    stats_.shadowCasters = static_cast<int>(stillCasters_.size() + movingCasters_.size());
    stats_.movingShadowCasters = static_cast<int>(movingCasters_.size());
    world.shadows = true;
    world.shadowMatrix = fit.shadowMatrix;
    world.shadowMap = map;
    world.shadowTexel = 1.0f / static_cast<float>(size);
    world.shadowNormalBias = fit.texelSize * 1.5f;
    return true;
}

// The order of the stages matters, since each one draws over or reads what came before. If a
// target cannot be made, render returns early with the reason in frameError_ and does not record a
// new output.
void GlRenderer::render(const FrameParams& frame, const SceneDrawList& scene, const UiDrawList& ui) {
    stats_ = {};
    frameError_.clear();
    stats_.sceneItems = static_cast<int>(scene.items.size());
    stats_.uiItems = static_cast<int>(ui.items.size());
    // A size of 0 is raised to 1, which keeps the aspect ratio from dividing by zero.
    const int w = std::max(frame.width, 1), h = std::max(frame.height, 1);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);

    CameraParams camera = frame.camera;
    // Both callbacks work on a local copy of the camera. A change made before culling affects what
    // is kept and what is drawn; one made in onPreRender moves the drawn view but not the set of
    // items already culled. The statistics keep both cameras.
    if (frame.onPreCull) frame.onPreCull(camera);
    stats_.cullCamera = camera;
    cull(frame, scene, camera, aspect);
    if (frame.onPreRender) frame.onPreRender(camera);
    stats_.drawCamera = camera;

    WorldFrame world;
    world.view = camera.viewMatrix();
    world.projection = camera.projectionMatrix(aspect);
    world.cameraPosition = camera.position;
    world.light = frame.light;
    world.fog = frame.fog;
    world.globals = &frame.globals;
    world.time = static_cast<float>(frame.time);
    world.quality = frame.quality;
    PassClock clock(timing_);
    PassTimes& times = stats_.passTimes;
    world_->beginFrame(world);
    if (sky_) {
        int bakeCalls =
            world_->prepareSky(*sky_, frame.quality >= 1 ? options_.skyMapSize : options_.skyMapSize / 2);
        stats_.drawCalls += bakeCalls;
        stats_.skyBakes = bakeCalls > 0 ? 1 : 0;
    }
    clock.mark(times.sky);
    // The world pass was begun before the shadow map existed, so it is begun again once the shadow
    // matrix and map are filled in.
    if (renderShadows(frame, scene, camera, aspect, world)) world_->beginFrame(world);
    clock.mark(times.shadows);

    // Drawing shadows binds other framebuffers, so the frame's own target is chosen and bound
    // after it. Framebuffer 0 is the window.
    GLuint output = 0;
    if (!frame.toScreen) {
        if (!capture_.ensure(w, h, ColorFormat::Rgba8, DepthFormat::Buffer, &frameError_)) return;
        output = capture_.framebuffer();
    }
    // The world at its own resolution goes to a target of that size, scaled to the output afterwards.
    const int ww = frame.worldWidth > 0 && frame.worldHeight > 0 ? frame.worldWidth : w;
    const int wh = frame.worldWidth > 0 && frame.worldHeight > 0 ? frame.worldHeight : h;
    const bool scaled = ww != w || wh != h;
    GLuint worldOutput = output;
    if (scaled) {
        if (!worldTarget_.ensure(ww, wh, ColorFormat::Rgba8, DepthFormat::Buffer, &frameError_)) return;
        worldOutput = worldTarget_.framebuffer();
    }
    const bool hdr = camera.hdr && hdrSupported_;
    const bool post = PostChain::needed(frame, hdr);
    if (post) {
        ColorFormat format = hdr ? ColorFormat::Rgba16F : ColorFormat::Rgba8;
        if (!scene_.ensure(ww, wh, format, DepthFormat::Buffer, &frameError_)) return;
        scene_.bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, worldOutput);
        glViewport(0, 0, ww, wh);
    }
    const Color& clear = camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // A depth mask left off would make the clear skip depth, and the last frame's values would
    // hide this one.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
    glCullFace(GL_BACK);

    stats_.drawCalls += world_->drawOpaque(opaque_);
    clock.mark(times.opaque);
    if (sky_) {
        stats_.drawCalls += world_->drawSky(*sky_);
        stats_.sunDrawn = world_->sunDrawn();
    }
    clock.mark(times.sky);
    // Blending mixes with what is already in the target, so transparent items come after the
    // opaque ones and the sky.
    stats_.drawCalls += world_->drawTransparent(transparent_);
    clock.mark(times.transparent);
    // The chain reads scene_ and writes to worldOutput, which is either the final output or the
    // target still to be scaled.
    if (post) stats_.drawCalls += post_->run(scene_, worldOutput, ww, wh, frame, hdr, &frameError_);
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, worldOutput);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
        glBlitFramebuffer(0, 0, ww, wh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    clock.mark(times.post);

    // The scaling blit leaves different framebuffers bound for reading and drawing; this sets both
    // to the output again.
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, w, h);
    stats_.drawCalls += ui_->draw(ui, w, h, frame.uiScale, world_->textures(), *text_);
    text_->endFrame();
    clock.mark(times.ui);

    // A program that does not build draws nothing, once said; the rest of the frame goes on.
    for (const std::string& e : world_->takeBuildErrors()) log::error("a shader does not build here: " + e);
    while (glGetError() != GL_NO_ERROR) ++stats_.glErrors;
    // readPixels depends on these values, and they are set only when every target of the frame
    // could be made.
    lastOutput_ = output;
    lastWidth_ = w;
    lastHeight_ = h;
    haveFrame_ = true;
}

// For a frame drawn to the window this reads the back buffer, whose contents are undefined after a
// swap, so it has to be called before swapping. GL returns the bottom row first, and the rows are
// stored in that order.
bool GlRenderer::readPixels(Image& out, std::string* error) {
    if (!haveFrame_) {
        if (error) *error = frameError_.empty() ? "no frame has been rendered yet" : frameError_;
        return false;
    }
    out.resize(lastWidth_, lastHeight_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, lastOutput_);
    glReadBuffer(lastOutput_ == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    // Pack settings are shared state: a row length left by other code would spread the rows out
    // and write past the image.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, lastWidth_, lastHeight_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        if (error) *error = "reading the frame's pixels failed";
        return false;
    }
    // The screen is opaque; blended UI leaves partial alpha that would show as holes in a PNG.
    std::uint8_t* p = out.data();
    // Alpha is the fourth byte of each pixel, so the loop visits bytes 3, 7, 11 and so on.
    for (size_t i = 3; i < out.pixels().size(); i += 4) p[i] = 255;
    return true;
}

}  // namespace engine::render
