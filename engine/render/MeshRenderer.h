#pragma once
// Draws one of the built-in meshes with a material, placed and scaled by its object's transform.
//
// The material comes from the shared asset in `material` (content/materials/<name>.json), with the inline
// `color` and `shader` laid over it when a scene sets them; without an asset the inline fields make the
// whole material (Lit and white by default). material() gives this renderer its own copy for code to
// change, as a sky rotating or a bike repainted; the shared asset is then no longer followed.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/render/CustomMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshKind.h"

namespace engine {

class World;

class MeshRenderer : public Component {
  public:
    render::MeshKind mesh = render::MeshKind::Box;

    std::shared_ptr<MaterialAsset> sharedMaterial() const { return shared_; }
    // Replaces the shared material and drops this renderer's own copy.
    void setSharedMaterial(std::shared_ptr<MaterialAsset> asset);

    // The inline colour and shader kind; setting one makes it override the shared material's.
    Color color() const { return color_; }
    void setColor(Color c);
    render::ShaderKind shader() const { return shader_; }
    void setShader(render::ShaderKind s);
    bool overridesColor() const { return overrideColor_; }
    bool overridesShader() const { return overrideShader_; }
    void setOverridesColor(bool on);
    void setOverridesShader(bool on);

    // This renderer's own material, made on first use from what it draws now.
    render::Material& material();
    bool hasOwnMaterial() const { return own_ != nullptr; }
    // What is drawn this frame: the own copy, else the shared material with the inline fields over it.
    const render::Material& drawMaterial();

    // Geometry made by code, drawn instead of `mesh` while set (a profile ground's surface).
    const std::shared_ptr<const render::CustomMesh>& customMesh() const { return custom_; }
    void setCustomMesh(std::shared_ptr<const render::CustomMesh> m) { custom_ = std::move(m); }

    // The object's transform as a matrix from mesh to world space, through its parents.
    Mat4 worldMatrix() const;

    // The enabled renderers of a world on active objects (order not kept: leaving swaps with the last).
    static std::vector<MeshRenderer*> enabledIn(const World& world);

    void onEnable() override;
    void onDisable() override;
    void onFieldsCopied() override;

  private:
    bool inlineOnly() const { return !shared_ || overrideColor_ || overrideShader_; }
    void apply(render::Material& m) const;

    std::shared_ptr<MaterialAsset> shared_;
    Color color_ = Color::white();
    render::ShaderKind shader_ = render::ShaderKind::Lit;
    bool overrideColor_ = false, overrideShader_ = false;
    std::unique_ptr<render::Material> own_;
    // The shared material with the inline fields over it, rebuilt when either side changes.
    std::unique_ptr<render::Material> merged_;
    const render::Material* mergedFrom_ = nullptr;
    std::uint32_t mergedVersion_ = 0;
    bool mergedDirty_ = true;
    int registryIndex_ = -1;
    std::shared_ptr<const render::CustomMesh> custom_;
};

}  // namespace engine
