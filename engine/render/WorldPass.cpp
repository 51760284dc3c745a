/*
 * Draws the lit world: shadow casters, opaque items, the sky and transparent items, each through
 * its own call. beginFrame() stores the frame's values and has to come before the item and sky
 * calls; prepareSky() must have filled the sky map before drawSky() can show anything. For each
 * item, drawItem() picks a program variant, compiles it on first use, and uploads the frame's and
 * the material's values only when they are not already in place. That saving rests on current_,
 * lastMaterial_ and the frame stamps, so code that changes the GL program or the material textures
 * behind them must reset them.
 */
#include "engine/render/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/render/CloudNoise.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SkySun.h"

namespace engine::render {

namespace {

// Material textures are numbered from unit 0 by buildProgram(), so a program with more than five
// of them would run into these fixed units.
constexpr int kNoiseUnit = 5;
constexpr int kShadowUnit = 6;
constexpr int kSkyUnit = 7;

// Passing null pixels allocates the storage without filling it. The new texture stays bound on
// whichever unit is active.
GLuint makeTexture(int w, int h, GLenum format, const std::uint8_t* pixels, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. GL's default alignment of 4 would expect padding after one-byte
    // rows whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

// Variants differ in the uniforms they keep, so a name the program lacks is skipped here and in
// the setters below.
void setMat4(GlProgram& p, const char* name, const Mat4& m) {
    GLint loc = p.uniform(name);
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.data());
}

void setVec3(GlProgram& p, const char* name, const Vec3& v) {
    GLint loc = p.uniform(name);
    if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}

void setFloat(GlProgram& p, const char* name, float v) {
    GLint loc = p.uniform(name);
    if (loc >= 0) glUniform1f(loc, v);
}

Vec3 rgb(const Color& c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

// A float or colour parameter as drawn: the material's own value, else the global one, else the default.
Vec4 valueAsDrawn(const Material& m, const shaders::ShaderProperty& prop, const GlobalShaderParams* globals) {
    // A float property lives in x alone; the other three components keep the default's values.
    // Global colours are looked up among the vectors.
    Vec4 v = prop.value;
    if (prop.type == shaders::PropertyType::Float) {
        if (const float* f = m.findFloat(prop.name)) {
            v.x = *f;
        } else if (globals) {
            if (auto it = globals->floats.find(prop.name); it != globals->floats.end()) v.x = it->second;
        }
    } else if (const Color* c = m.findColor(prop.name)) {
        v = {c->r, c->g, c->b, c->a};
    } else if (globals) {
        if (auto it = globals->vectors.find(prop.name); it != globals->vectors.end()) v = it->second;
    }
    return v;
}

const shaders::ShaderProperty& skyProperty(std::string_view name) {
    for (const shaders::ShaderProperty& prop : shaders::skyProgram().properties)
        if (name == prop.name) return prop;
    std::abort();  // only the sky's own parameter names are asked for
}

float viewDepth(const Mat4& view, const DrawItem& item) {
    // Depth is taken at the item's origin, so a large item is ordered by that one point.
    return view.transformPoint(item.model.translationPart()).z;
}

}  // namespace

std::unique_ptr<WorldPass::Program> WorldPass::buildProgram(const shaders::ProgramSource& src,
                                                            const std::string& defines, bool es,
                                                            std::string* error) {
    auto p = std::make_unique<Program>();
    p->source = &src;
    p->gl = GlProgram::build(src.name + std::string(defines.empty() ? "" : " ") + defines,
                             shaders::compose(src.vertex, es, defines),
                             shaders::compose(src.fragment, es, defines), error);
    if (!p->gl) return nullptr;
    // glUniform1i writes to the program in use, so this has to come before the sampler units are
    // set.
    p->gl->use();
    int unit = 0;
    for (const shaders::ShaderProperty& prop : src.properties) {
        GLint loc = p->gl->uniform(prop.name);
        p->propertyLocations.push_back(loc);
        bool texture = prop.type == shaders::PropertyType::Texture;
        // One entry per property, in step with propertyLocations, because applyMaterial() reads
        // both by the property's index. The types Float, Texture, Color, Texture give -1, 0, -1,
        // 1.
        p->textureUnits.push_back(texture ? unit : -1);
        if (texture) {
            if (loc >= 0) glUniform1i(loc, unit);
            // Counted even when the variant has no such uniform, so a texture's unit depends on
            // the property list alone.
            ++unit;
        }
    }
    if (GLint loc = p->gl->uniform("u_Noise"); loc >= 0) glUniform1i(loc, kNoiseUnit);
    if (GLint loc = p->gl->uniform("u_ShadowMap"); loc >= 0) glUniform1i(loc, kShadowUnit);
    if (GLint loc = p->gl->uniform("u_SkyMap"); loc >= 0) glUniform1i(loc, kSkyUnit);
    return p;
}

std::unique_ptr<WorldPass> WorldPass::create(bool es, std::string* error) {
    std::unique_ptr<WorldPass> w(new WorldPass());
    w->es_ = es;
    // Programs are compiled when first drawn with: a launch compiles only what its first frame shows.
    for (int k = 0; k < ShaderKindCount; ++k) {
        // All shaders share one flat table of programs, and this is where shader k's block begins.
        // A block holds a slot for each variant and each combination of missing optional textures:
        // 3 variants with 2 optional textures take 3 << 2 = 12 slots.
        w->firstVariant_[k] = static_cast<int>(w->programs_.size());
        const shaders::ProgramSource& src = shaders::worldProgram(static_cast<ShaderKind>(k));
        w->programs_.resize(w->programs_.size() + (src.variants.size() << src.optionalTextures.size()));
    }
    // The shadow caster is small: building it now tells at once whether this context runs our shaders.
    const shaders::ProgramSource& caster = shaders::shadowCasterProgram();
    w->shadowCaster_ = GlProgram::build(caster.name, shaders::compose(caster.vertex, es, ""),
                                        shaders::compose(caster.fragment, es, ""), error);
    if (!w->shadowCaster_) return nullptr;

    w->ownedMeshes_ = std::make_unique<GlMeshes>();
    w->meshes_ = w->ownedMeshes_.get();
    const std::uint8_t white[4] = {255, 255, 255, 255}, black[4] = {0, 0, 0, 0};
    w->white_ = makeTexture(1, 1, GL_RGBA, white, true);
    w->black_ = makeTexture(1, 1, GL_RGBA, black, true);
    // The size given here must match the width and height in the next line, since the upload reads
    // that many bytes.
    std::vector<std::uint8_t> noise = makeCloudNoise(128, 7);
    w->noise_ = makeTexture(128, 128, GL_RED, noise.data(), true);
    // Core profiles refuse to draw without a vertex array bound, even when no attributes are read,
    // as with the sky's triangle.
    glGenVertexArrays(1, &w->emptyVao_);
    return w;
}

WorldPass::~WorldPass() {
    GLuint textures[4] = {white_, black_, noise_, skyMap_};
    // Names that are still 0 are ignored here, so a pass whose sky was never baked needs no check.
    glDeleteTextures(4, textures);
    if (skyFbo_) glDeleteFramebuffers(1, &skyFbo_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

WorldPass::Program* WorldPass::lazyBuild(std::unique_ptr<Program>& slot, const shaders::ProgramSource& src,
                                         const std::string& defines) {
    if (slot) return slot.get();
    std::string key = std::string(src.name) + "|" + defines;
    // A failed build is remembered, so it is not compiled again on every draw and its error is
    // reported once.
    if (failed_.count(key)) return nullptr;
    std::string error;
    slot = buildProgram(src, defines, es_, &error);
    current_ = nullptr;  // building made the new program current
    lastMaterial_ = nullptr;
    if (!slot) {
        failed_.insert(key);
        buildErrors_.push_back(error);
    }
    return slot.get();
}

WorldPass::Program* WorldPass::programFor(const Material& m) {
    int k = static_cast<int>(m.shader());
    const shaders::ProgramSource& src = shaders::worldProgram(m.shader());
    int count = static_cast<int>(src.variants.size());
    // Quality 0 takes variant 0, higher levels take 1, or 2 with shadows. The cap sends a shader
    // with fewer variants to its last one.
    int variant = std::min(frame_.quality >= 1 ? (frame_.shadows ? 2 : 1) : 0, count - 1);
    // Bit i is set when optional texture i is absent. With two of them, the second missing and
    // variant 2, the slot is (2 << 2) + 2 = 10 past the shader's first.
    unsigned missing = 0;
    for (size_t i = 0; i < src.optionalTextures.size(); ++i)
        if (!m.findTexture(src.optionalTextures[i])) missing |= 1u << i;
    std::unique_ptr<Program>& slot =
        programs_[firstVariant_[k] + (static_cast<size_t>(variant) << src.optionalTextures.size()) + missing];
    // Every draw asks: the defines text is only made for the one that builds the program.
    if (slot) return slot.get();
    return lazyBuild(slot, src, shaders::variantDefines(src, variant, missing));
}

// The shadow caster is left out of this count, which covers the programs compiled on demand.
int WorldPass::compiledPrograms() const {
    return static_cast<int>(
               std::count_if(programs_.begin(), programs_.end(), [](auto& p) { return p != nullptr; })) +
           (skyBake_ ? 1 : 0) + (skyWithoutSun_ ? 1 : 0);
}

std::vector<std::string> WorldPass::takeBuildErrors() {
    // Hands the messages over and leaves the list empty, so each error is delivered once.
    return std::exchange(buildErrors_, {});
}

void WorldPass::beginFrame(const WorldFrame& frame) {
    // The copy still points to the caller's globals, which must outlive the frame's draw calls.
    frame_ = frame;
    // Items longer than this get the subdivided mesh; two hundredths of a unit is below a pixel's worth.
    fineAbove_ = frame.globals ? CurvedWorld::fromGlobals(*frame.globals).maxFlatEdge(0.02f)
                               : std::numeric_limits<float>::infinity();
    // Makes every program's stamp out of date, so each one uploads the new frame's values when it
    // is next used.
    ++frameNumber_;
    current_ = nullptr;
    lastMaterial_ = nullptr;
    textures_.sweep();
}

void WorldPass::useProgram(Program& p) {
    if (current_ == &p) return;
    current_ = &p;
    lastMaterial_ = nullptr;  // texture units now hold another program's bindings
    p.gl->use();
    // Uniforms stay in their program while others are in use, so the frame's values are sent once
    // per program and frame.
    if (p.frameStamp == frameNumber_) return;
    p.frameStamp = frameNumber_;
    GlProgram& g = *p.gl;
    setMat4(g, "u_View", frame_.view);
    setMat4(g, "u_Proj", frame_.projection);
    Mat4 rotationOnly = frame_.view;
    // Elements 12 to 14 hold the translation. Without it, the inverse turns screen points into
    // directions that do not depend on where the camera stands.
    rotationOnly.m[12] = rotationOnly.m[13] = rotationOnly.m[14] = 0;
    setMat4(g, "u_InvViewProj", (frame_.projection * rotationOnly).inverse());
    setVec3(g, "u_CameraPos", frame_.cameraPosition);
    // The light's direction is the way it shines; the shader gets the opposite, pointing towards
    // the light.
    setVec3(g, "u_LightDir", (-frame_.light.direction).normalized());
    setVec3(g, "u_LightColor", rgb(frame_.light.color, frame_.light.intensity));
    setVec3(g, "u_Ambient", rgb(frame_.light.ambient));
    setVec3(g, "u_FogColor", rgb(frame_.fog.color));
    if (GLint loc = g.uniform("u_Fog"); loc >= 0) {
        float range = frame_.fog.end - frame_.fog.start;
        // The inverse range spares the shader a division: fog from 10 to 60 sends 0.02. Disabled
        // fog or an empty range sends 0, which also avoids dividing by zero.
        glUniform2f(loc, frame_.fog.start, frame_.fog.enabled && range > 0 ? 1.0f / range : 0.0f);
    }
    setFloat(g, "u_Time", frame_.time);
    if (frame_.shadows) {
        setMat4(g, "u_ShadowMatrix", frame_.shadowMatrix);
        if (GLint loc = g.uniform("u_ShadowTexel"); loc >= 0)
            glUniform2f(loc, frame_.shadowTexel, frame_.shadowTexel);
        setFloat(g, "u_ShadowStrength", frame_.light.shadowStrength);
        setFloat(g, "u_ShadowNormalBias", frame_.shadowNormalBias);
    }
    // Curved-world defaults: flat, with the bend distance the CPU side assumes too.
    setFloat(g, "_CurvatureX", 0);
    setFloat(g, "_CurvatureY", 0);
    setFloat(g, "_Dist", 100);
    if (frame_.globals) {
        // Runs after the defaults so that globals replace them; a material's own values come later
        // still, in applyMaterial().
        for (const auto& [name, v] : frame_.globals->floats) setFloat(g, name.c_str(), v);
        for (const auto& [name, v] : frame_.globals->vectors)
            if (GLint loc = g.uniform(name); loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
    }
    glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
    glBindTexture(GL_TEXTURE_2D, noise_);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, frame_.shadows ? frame_.shadowMap : 0);
}

void WorldPass::applyMaterial(Program& p, const Material& m) {
    // The version catches a material edited between two draws, which the pointer alone would miss.
    // useProgram() clears the pointer on a switch, since the values belong to one program.
    if (lastMaterial_ == &m && lastMaterialVersion_ == m.version()) return;
    lastMaterial_ = &m;
    lastMaterialVersion_ = m.version();
    const auto& props = p.source->properties;
    const GlobalShaderParams* globals = frame_.globals;
    for (size_t i = 0; i < props.size(); ++i) {
        const shaders::ShaderProperty& prop = props[i];
        GLint loc = p.propertyLocations[i];
        if (prop.type == shaders::PropertyType::Texture) {
            const TexturePtr* t = m.findTexture(prop.name);
            // An unset texture gets the property's default, so the unit does not keep the previous
            // material's image.
            GLuint id =
                t ? textures_.get(*t) : (prop.texture == shaders::DefaultTexture::White ? white_ : black_);
            glActiveTexture(GL_TEXTURE0 + p.textureUnits[i]);
            glBindTexture(GL_TEXTURE_2D, id);
            continue;
        }
        if (loc < 0) continue;
        Vec4 v = valueAsDrawn(m, prop, globals);
        if (prop.type == shaders::PropertyType::Float) {
            glUniform1f(loc, v.x);
        } else {
            glUniform4f(loc, v.x, v.y, v.z, v.w);
        }
    }
    // A bound default texture looks like any other to the shader, so it is told whether the
    // material has a panorama of its own.
    if (GLint loc = p.gl->uniform("u_HasPanorama"); loc >= 0)
        glUniform1f(loc, m.findTexture("_MainTex") ? 1.0f : 0.0f);
}

void WorldPass::setItemState(const Material& m) {
    if (m.doubleSided()) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    switch (m.blend()) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            // Set for each opaque item too, because a blended one drawn earlier may have turned
            // depth writes off.
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are tested against depth but do not write it, so they cannot hide
            // others drawn after them.
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds the colour weighted by its alpha and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

void WorldPass::drawItem(const DrawItem& item) {
    const Material& m = *item.material;
    Program* program = programFor(m);
    // An item whose program failed to build is skipped and the rest of the frame goes on.
    if (!program) return;
    Program& p = *program;
    // Must come before applyMaterial(), which writes uniforms to the program in use and relies on
    // lastMaterial_ being cleared by a switch.
    useProgram(p);
    applyMaterial(p, m);
    setItemState(m);
    setMat4(*p.gl, "u_Model", item.model);
    setMat4(*p.gl, "u_NormalMatrix", item.model.normalMatrix());
    // The bend is applied per vertex: a long ground box needs vertices along its length to follow it.
    if (item.custom) {
        customMeshes_.draw(item.custom);
        // Binds the shared meshes again after the custom one, because the next item may draw from
        // them without binding.
        meshes_->bind();
        return;
    }
    // Compares the bounding sphere's scaled diameter with the limit: radius 0.5 at scale 20 gives
    // 20, which is fine above a limit of 15. Without globals the limit is infinite and the plain
    // mesh is used.
    bool fine = 2.0f * primitiveBoundingRadius(item.mesh) * item.model.maxScale() > fineAbove_;
    meshes_->draw(item.mesh, fine);
}

// The caller sets up the shadow target, the viewport and the depth state; this sets the program
// and draws.
int WorldPass::drawShadowCasters(const std::vector<const DrawItem*>& casters, const Mat4& lightViewProj) {
    shadowCaster_->use();
    // The caster bypasses useProgram(), so the record is cleared. Otherwise the next item could
    // take its program to be still in use.
    current_ = nullptr;
    setMat4(*shadowCaster_, "u_LightViewProj", lightViewProj);
    GLint model = shadowCaster_->uniform("u_Model");
    meshes_->bind();
    for (const DrawItem* item : casters) {
        glUniformMatrix4fv(model, 1, GL_FALSE, item->model.data());
        if (item->custom) {
            customMeshes_.draw(item->custom);
            meshes_->bind();
            continue;
        }
        meshes_->draw(item->mesh);
    }
    return static_cast<int>(casters.size());
}

int WorldPass::drawOpaque(std::vector<const DrawItem*>& items) {
    // Grouped by program and material so uniforms and textures change as rarely as possible.
    std::sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->material->shader() != b->material->shader())
            return a->material->shader() < b->material->shader();
        // Comparing addresses only brings equal materials together. The order between materials
        // has no meaning and may differ from run to run.
        if (a->material != b->material) return a->material < b->material;
        return a->mesh < b->mesh;
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    customMeshes_.collect();
    meshes_->bind();
    for (const DrawItem* item : items) drawItem(*item);
    return static_cast<int>(items.size());
}

std::vector<double> WorldPass::skySignature(const Material& m) const {
    // Everything the bake reads: the material's values (or the globals' or defaults), not its turn.
    std::vector<double> sig;
    const GlobalShaderParams* globals = frame_.globals;
    for (const shaders::ShaderProperty& prop : shaders::skyBakeProgram().properties) {
        // These two are left out so that turning the sky or resizing the sun does not cause a new
        // bake; drawSky() handles both while drawing.
        if (std::string_view(prop.name) == "_Rotation" || std::string_view(prop.name) == "_SunSize") continue;
        if (prop.type == shaders::PropertyType::Texture) {
            const TexturePtr* t = m.findTexture(prop.name);
            // The id and version together notice a swapped texture and one whose pixels changed;
            // -1 marks a missing one.
            sig.push_back(t ? static_cast<double>((*t)->id()) : -1.0);
            sig.push_back(t ? static_cast<double>((*t)->version()) : -1.0);
            continue;
        }
        Vec4 v = valueAsDrawn(m, prop, globals);
        // Floats also take four entries, so two signatures from the same property list line up and
        // can be compared directly.
        sig.insert(sig.end(), {v.x, v.y, v.z, v.w});
    }
    return sig;
}

// Returns 1 when the map was baked and 0 when nothing was drawn. It reads the current frame's
// globals, so beginFrame() comes first.
int WorldPass::prepareSky(const DrawItem& sky, int mapSize) {
    std::vector<double> sig = skySignature(*sky.material);
    // The comparison is exact: the smallest change in a value the bake reads leads to a new bake.
    if (skyMap_ && mapSize == skyMapSize_ && sig == skyBaked_) return 0;
    // On failure the signature is left as it was, and a map baked earlier stays in use.
    if (!lazyBuild(skyBake_, shaders::skyBakeProgram(), "")) return 0;
    skyBaked_ = std::move(sig);
    if (!skyMap_ || mapSize != skyMapSize_) {
        if (skyMap_) glDeleteTextures(1, &skyMap_);
        // Created before applyMaterial(), because makeTexture() binds to the active unit and could
        // displace one of the material's textures.
        skyMap_ = makeTexture(mapSize, mapSize, GL_RGBA, nullptr, false);
        skyMapSize_ = mapSize;
    }
    if (!skyFbo_) glGenFramebuffers(1, &skyFbo_);
    Program& p = *skyBake_;
    useProgram(p);
    applyMaterial(p, *sky.material);
    glBindFramebuffer(GL_FRAMEBUFFER, skyFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, skyMap_, 0);
    glViewport(0, 0, mapSize, mapSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // No vertex data is bound, so the vertex shader has to derive the three corners from the
    // vertex index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Framebuffer 0 is now bound and the viewport still has the map's size, so the caller must set
    // its own target and viewport before drawing on.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    current_ = nullptr;
    lastMaterial_ = nullptr;
    return 1;
}

bool WorldPass::sunMayShow(const Material& sky) const {
    Vec4 c = valueAsDrawn(sky, skyProperty("_Color"), frame_.globals);
    Vec4 t = valueAsDrawn(sky, skyProperty("_TintColor"), frame_.globals);
    Vec3 light = rgb(frame_.light.color, frame_.light.intensity);
    SkySun sun;
    sun.towardSun = (-frame_.light.direction).normalized();
    sun.size = valueAsDrawn(sky, skyProperty("_SunSize"), frame_.globals).x;
    // The strongest channel decides. Light (1, 0.9, 0.8) at intensity 1.5, with a white colour and
    // a tint of 0.5, gives 0.75.
    sun.brightest = std::max({light.x * c.x * t.x, light.y * c.y * t.y, light.z * c.z * t.z});
    return skySunMayShow(sun, frame_.view, frame_.projection);
}

int WorldPass::drawSky(const DrawItem& sky) {
    sunDrawn_ = sunMayShow(*sky.material);
    // Its one variant's defines are a text the program source holds: nothing is made for each frame.
    const shaders::ProgramSource& sunless = shaders::skyWithoutSunProgram();
    // When the sun cannot show, the variant without it is used. Both variants take the same path
    // from here on.
    Program* program =
        sunDrawn_ ? programFor(*sky.material) : lazyBuild(skyWithoutSun_, sunless, sunless.variants[0]);
    if (!program || !skyMap_) return 0;
    Program& p = *program;
    useProgram(p);
    applyMaterial(p, *sky.material);
    if (GLint loc = p.gl->uniform("u_SkyTurn"); loc >= 0) {
        // Converts degrees to radians. A rotation of 90 sends about (0, 1), so the shader can turn
        // directions without trigonometry of its own.
        float a = sky.material->getFloat("_Rotation", 0) * 0.017453292f;
        glUniform2f(loc, std::cos(a), std::sin(a));
    }
    glActiveTexture(GL_TEXTURE0 + kSkyUnit);
    glBindTexture(GL_TEXTURE_2D, skyMap_);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // the sky sits exactly on the far plane
    // The sky is tested against depth but leaves it untouched, and the usual mask and comparison
    // are restored after the draw.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    return 1;
}

int WorldPass::drawTransparent(std::vector<const DrawItem*>& items) {
    const Mat4& view = frame_.view;
    // Larger view depths are drawn first, as blending needs the far surfaces beneath the near
    // ones: 5, 12, 8 becomes 12, 8, 5. The stable sort keeps items of equal depth in list order,
    // so they do not swap between frames.
    std::stable_sort(items.begin(), items.end(), [&view](const DrawItem* a, const DrawItem* b) {
        return viewDepth(view, *a) > viewDepth(view, *b);
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    meshes_->bind();
    for (const DrawItem* item : items) drawItem(*item);
    // Depth writes must be on again before the next clear, because glClear leaves the depth buffer
    // alone while the mask is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return static_cast<int>(items.size());
}

}  // namespace engine::render
