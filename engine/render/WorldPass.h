#pragma once
// Draws the scene items: shadow casters into the shadow map, then opaque items, the sky and the
// see-through items, with each material's parameters.
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/FrameParams.h"
#include "engine/render/GlCustomMeshes.h"
#include "engine/render/GlMeshes.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/shaders/ShaderSources.h"

namespace engine::render {

struct WorldFrame {
    Mat4 view, projection;
    Vec3 cameraPosition;
    LightParams light;
    FogParams fog;
    const GlobalShaderParams* globals = nullptr;
    float time = 0;
    int quality = 1;
    bool shadows = false;
    Mat4 shadowMatrix;
    GLuint shadowMap = 0;
    float shadowTexel = 0;       // 1 / map size
    float shadowNormalBias = 0;  // world units
};

class WorldPass {
  public:
    static std::unique_ptr<WorldPass> create(bool es, std::string* error);
    ~WorldPass();

    void beginFrame(const WorldFrame& frame);
    // Returns the number of draw calls.
    int drawShadowCasters(const std::vector<const DrawItem*>& casters, const Mat4& lightViewProj);
    int drawOpaque(std::vector<const DrawItem*>& items);  // sorts the list to share state
    // Bakes the sky's map (`mapSize` texels square) when the sky's parameters (its turn aside) differ from
    // the last bake; returns the draw calls spent. Leaves the default framebuffer bound.
    int prepareSky(const DrawItem& sky, int mapSize);
    int drawSky(const DrawItem& sky);            // after prepareSky
    bool sunDrawn() const { return sunDrawn_; }  // whether the last sky drawn had its sun

    int drawTransparent(std::vector<const DrawItem*>& items);  // sorts back to front

    GlTextureCache& textures() { return textures_; }
    // Compile errors of programs built since the last call (each failing program is tried once).
    std::vector<std::string> takeBuildErrors();
    int compiledPrograms() const;  // world programs built so far (the sky's bake and sunless sky included)

  private:
    struct Program {
        std::unique_ptr<GlProgram> gl;
        const shaders::ProgramSource* source = nullptr;
        std::vector<GLint> propertyLocations;
        std::vector<int> textureUnits;  // -1 for non-texture properties
        long frameStamp = -1;
    };

    WorldPass() = default;
    static std::unique_ptr<Program> buildProgram(const shaders::ProgramSource& src,
                                                 const std::string& defines, bool es, std::string* error);
    std::vector<double> skySignature(const Material& m) const;
    // Whether the sun's disc or glow can show in this frame's view, with the sky's colours as drawn.
    bool sunMayShow(const Material& sky) const;
    Program* programFor(const Material& m);  // null when it does not compile here
    Program* lazyBuild(std::unique_ptr<Program>& slot, const shaders::ProgramSource& src,
                       const std::string& defines);
    void useProgram(Program& p);
    void applyMaterial(Program& p, const Material& m);
    void setItemState(const Material& m);
    void drawItem(const DrawItem& item);

    bool es_ = false;
    std::vector<std::unique_ptr<Program>> programs_;  // kind-major, then variant; null until first used
    std::set<std::string> failed_;
    std::vector<std::string> buildErrors_;
    std::array<int, ShaderKindCount> firstVariant_{};
    std::unique_ptr<GlProgram> shadowCaster_;
    std::unique_ptr<Program> skyBake_;
    std::unique_ptr<Program> skyWithoutSun_;
    bool sunDrawn_ = false;
    GLuint skyMap_ = 0, skyFbo_ = 0;
    int skyMapSize_ = 0;
    std::vector<double> skyBaked_;

    GlMeshes* meshes_ = nullptr;
    GlCustomMeshes customMeshes_;
    std::unique_ptr<GlMeshes> ownedMeshes_;
    GlTextureCache textures_;
    GLuint white_ = 0, black_ = 0, noise_ = 0, emptyVao_ = 0;

    WorldFrame frame_;
    long frameNumber_ = 0;
    float fineAbove_ = 0;  // item size past which the curved world needs the subdivided mesh
    Program* current_ = nullptr;
    const Material* lastMaterial_ = nullptr;
    std::uint32_t lastMaterialVersion_ = 0;
};

}  // namespace engine::render
