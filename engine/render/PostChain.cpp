/*
 * Turns the finished scene texture into the output picture through a chain of full-screen
 * triangles. run() makes an optional bloom texture and an optional blur texture, each by one
 * shrinking pass and then blurred(), and ends with one composite pass that reads both along with
 * the scene. Each effect has its own pair of targets, which ensure() sizes on demand, and the
 * passes share one vertex array and the draws_ counter. create() must have succeeded first, and GL
 * calls throughout need the context to be current, the destructor included.
 */
#include "engine/render/PostChain.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GlTextureCache.h"
#include "engine/render/shaders/ShaderSources.h"

namespace engine::render {

namespace {

// Sampler units are fixed here once, since a program keeps its uniform values: 0 for the picture
// being read, 1 for bloom, 2 for blur. run() must bind its textures to the same units.
std::unique_ptr<GlProgram> build(const shaders::ProgramSource& src, bool es, std::string* error) {
    auto p = GlProgram::build(src.name, shaders::compose(src.vertex, es, ""),
                              shaders::compose(src.fragment, es, ""), error);
    if (p) {
        // glUniform1i acts on the program in use, so this comes before the lookups. A sampler the
        // program lacks gives -1 and is skipped.
        p->use();
        for (const char* s : {"u_Source", "u_Scene"})
            if (GLint loc = p->uniform(s); loc >= 0) glUniform1i(loc, 0);
        if (GLint loc = p->uniform("u_Bloom"); loc >= 0) glUniform1i(loc, 1);
        if (GLint loc = p->uniform("u_Blur"); loc >= 0) glUniform1i(loc, 2);
    }
    return p;
}

bool bloomOn(const FrameParams& f) {
    return f.effects.bloom.enabled && f.quality >= 1 && f.effects.bloom.intensity > 0;
}
bool blurOn(const FrameParams& f) {
    return f.effects.blur.enabled && f.effects.blur.amount > 0;
}

}  // namespace

std::unique_ptr<PostChain> PostChain::create(bool es, std::string* error) {
    std::unique_ptr<PostChain> c(new PostChain());
    c->downsample_ = build(shaders::postDownsampleProgram(), es, error);
    c->blur_ = build(shaders::postBlurProgram(), es, error);
    c->composite_ = build(shaders::postCompositeProgram(), es, error);
    // Returning here destroys the half-made chain; its GL names are still 0, which the glDelete
    // calls ignore.
    if (!c->downsample_ || !c->blur_ || !c->composite_) return nullptr;
    glGenVertexArrays(1, &c->vao_);
    // Stands in for the bloom or blur texture when that effect is off, so the composite samplers
    // have something bound.
    c->black_ = makeSolidTexture(0, 0, 0, 255);
    return c;
}

PostChain::~PostChain() {
    glDeleteTextures(1, &black_);
    glDeleteVertexArrays(1, &vao_);
}

bool PostChain::needed(const FrameParams& f, bool hdr) {
    return hdr || bloomOn(f) || blurOn(f) || f.effects.curves.enabled;
}

// The caller must already have the program in use, its uniforms set and vao_ bound. `source` must
// not be the texture of `dest`, as reading and writing one texture in a draw is undefined in GL.
void PostChain::pass(GLuint source, const GlTarget& dest) {
    dest.bind();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++draws_;
}

// Blurs across from a into b, then down from b back into a, so the result ends in a and b is
// scratch. Both must be the same size, since the steps are scaled by a's. The step widens each
// round: step 1 with 2 iterations samples at 1 and then 2 texels, in four draws.
GLuint PostChain::blurred(GlTarget& a, GlTarget& b, float step, int iterations) {
    blur_->use();
    GLint loc = blur_->uniform("u_Step");
    for (int i = 0; i < iterations; ++i) {
        float s = step * static_cast<float>(i + 1);
        glUniform2f(loc, s / static_cast<float>(a.width()), 0);
        pass(a.colorTexture(), b);
        glUniform2f(loc, 0, s / static_cast<float>(a.height()));
        pass(b.colorTexture(), a);
    }
    return a.colorTexture();
}

int PostChain::run(const GlTarget& scene, GLuint output, int width, int height, const FrameParams& f,
                   bool hdr, std::string* error) {
    // Counts for this run alone: 1 for the composite, plus 5 for each active effect (one shrink,
    // four blur passes), so 11 at the most.
    draws_ = 0;
    ColorFormat format = hdr ? ColorFormat::Rgba16F : ColorFormat::Rgba8;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    // `sw` and `sh` are the size of the source, not of `dest`. The calls below pass the output's
    // width and height, so the scene target must have that size.
    auto down = [&](GLuint source, int sw, int sh, const GlTarget& dest, float threshold) {
        downsample_->use();
        glUniform2f(downsample_->uniform("u_SourceTexel"), 1.0f / static_cast<float>(sw),
                    1.0f / static_cast<float>(sh));
        glUniform1f(downsample_->uniform("u_Threshold"), threshold);
        pass(source, dest);
    };
    // A side under 4 pixels would divide down to 0, which is no valid target size.
    const int hw = std::max(1, width / 2), hh = std::max(1, height / 2);
    const int qw = std::max(1, width / 4), qh = std::max(1, height / 4);

    GLuint bloom = black_;
    if (bloomOn(f)) {
        // Straight to a quarter of the size: glow is soft, and full-size passes are what costs.
        if (!bloomA_.ensure(qw, qh, format, DepthFormat::None, error) ||
            !bloomB_.ensure(qw, qh, format, DepthFormat::None, error))
            return draws_;
        // Clamped so that bloom never passes a negative threshold, the value the blur's shrinking
        // pass uses.
        down(scene.colorTexture(), width, height, bloomA_, std::max(f.effects.bloom.threshold, 0.0f));
        bloom = blurred(bloomA_, bloomB_, 1.0f, 2);
    }
    GLuint blur = black_;
    if (blurOn(f)) {
        // Wide blurs run at a quarter of the size: the result is soft anyway.
        float radius = std::max(f.effects.blur.radius * f.uiScale, 1.0f);
        // The radius is in output pixels, after UI scaling. 8 still runs at half size; 12 goes to
        // a quarter.
        bool quarter = radius > 8;
        int bw = quarter ? qw : hw, bh = quarter ? qh : hh;
        if (!blurA_.ensure(bw, bh, format, DepthFormat::None, error) ||
            !blurB_.ensure(bw, bh, format, DepthFormat::None, error))
            return draws_;
        down(scene.colorTexture(), width, height, blurA_, -1);
        // Converts the radius to texels of the smaller target. Radius 12 at a quarter gives 3
        // texels and a step of 0.75; radius 1 at half size would give 0.125 and is raised to 0.5.
        float texels = radius / (quarter ? 4.0f : 2.0f);
        blur = blurred(blurA_, blurB_, std::max(texels / 4.0f, 0.5f), 2);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, width, height);
    composite_->use();
    GlProgram& c = *composite_;
    // An effect that is off gets a weight of 0 as well as the black texture.
    glUniform1f(c.uniform("u_BloomIntensity"), bloomOn(f) ? f.effects.bloom.intensity : 0.0f);
    glUniform1f(c.uniform("u_BlurAmount"), blurOn(f) ? std::min(f.effects.blur.amount, 1.0f) : 0.0f);
    glUniform1f(c.uniform("u_ToneMap"), hdr ? 1.0f : 0.0f);
    const ColorCurvesParams& cc = f.effects.curves;
    glUniform1f(c.uniform("u_Curves"), cc.enabled ? 1.0f : 0.0f);
    glUniform3f(c.uniform("u_Gamma"), std::max(cc.red, 0.01f), std::max(cc.green, 0.01f),
                std::max(cc.blue, 0.01f));
    glUniform3f(c.uniform("u_Grade"), cc.contrast, cc.saturation, cc.brightness);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, blur);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++draws_;
    // Depth writes go back on because glClear obeys the depth mask. Depth test, culling and
    // blending stay off, so later drawing must enable what it needs.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return draws_;
}

}  // namespace engine::render
