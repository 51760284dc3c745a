#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

using MeshKind = render::MeshKind;
using ShaderKind = render::ShaderKind;

// Renderers between their enable and disable hooks. Handles, since a world may be torn down without
// hooks; each renderer knows its slot so leaving is a swap with the last.
std::vector<Handle<MeshRenderer>>& registry() {
    static std::vector<Handle<MeshRenderer>> r;
    return r;
}

}  // namespace

void MeshRenderer::setSharedMaterial(std::shared_ptr<MaterialAsset> asset) {
    shared_ = std::move(asset);
    own_.reset();
    mergedDirty_ = true;
}

void MeshRenderer::setColor(Color c) {
    color_ = c;
    overrideColor_ = true;
    mergedDirty_ = true;
    if (own_) own_->setColor(c);
}

void MeshRenderer::setShader(ShaderKind s) {
    shader_ = s;
    overrideShader_ = true;
    mergedDirty_ = true;
    if (own_) own_->setShader(s);
}

void MeshRenderer::setOverridesColor(bool on) {
    overrideColor_ = on;
    mergedDirty_ = true;
}

void MeshRenderer::setOverridesShader(bool on) {
    overrideShader_ = on;
    mergedDirty_ = true;
}

void MeshRenderer::apply(render::Material& m) const {
    if (overrideColor_ || !shared_) m.setColor(color_);
    if (overrideShader_ || !shared_) m.setShader(shader_);
}

const render::Material& MeshRenderer::drawMaterial() {
    if (own_) return *own_;
    if (!inlineOnly()) return shared_->material();
    const render::Material* base = shared_ ? &shared_->material() : nullptr;
    if (!merged_ || mergedDirty_ || base != mergedFrom_ || (base && base->version() != mergedVersion_)) {
        merged_ = std::make_unique<render::Material>(base ? *base : render::Material());
        apply(*merged_);
        mergedFrom_ = base;
        mergedVersion_ = base ? base->version() : 0;
        mergedDirty_ = false;
    }
    return *merged_;
}

render::Material& MeshRenderer::material() {
    if (!own_) own_ = std::make_unique<render::Material>(drawMaterial());
    return *own_;
}

Mat4 MeshRenderer::worldMatrix() const {
    const Transform& t = transform();
    Mat4 local = Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    for (const Transform* p = t.parent(); p; p = p->parent())
        local = Mat4::trs(p->localPosition(), p->localRotation(), p->localScale()) * local;
    // On an interpolating body the mesh is drawn with the body between its last two steps' poses.
    if (const RigidBody* b = RigidBody::drawingBodyOf(t)) {
        const Transform& bt = b->transform();
        const Mat4 back = Mat4::trs(Vec3{} - bt.position(), Quat::identity(), Vec3::one());
        local = Mat4::trs(b->drawnPosition(), b->drawnRotation() * bt.rotation().inverse(), Vec3::one()) *
                back * local;
    }
    return local;
}

std::vector<MeshRenderer*> MeshRenderer::enabledIn(const World& world) {
    auto& r = registry();
    std::vector<MeshRenderer*> out;
    for (size_t i = 0; i < r.size();) {
        MeshRenderer* m = r[i].get();
        if (!m) {
            r[i] = r.back();
            if (MeshRenderer* moved = r[i].get()) moved->registryIndex_ = static_cast<int>(i);
            r.pop_back();
            continue;
        }
        if (&m->world() == &world && m->isActiveAndEnabled()) out.push_back(m);
        ++i;
    }
    return out;
}

void MeshRenderer::onEnable() {
    if (registryIndex_ >= 0) return;
    registryIndex_ = static_cast<int>(registry().size());
    registry().emplace_back(this);
}

void MeshRenderer::onDisable() {
    auto& r = registry();
    const auto i = static_cast<size_t>(registryIndex_);
    registryIndex_ = -1;
    if (i >= r.size() || r[i].get() != this) return;
    // The last one leaves by itself: the swap would hand its own slot back to it, and a renderer that
    // believes it is listed is never listed again when it comes back.
    if (i + 1 < r.size()) {
        r[i] = r.back();
        if (MeshRenderer* moved = r[i].get()) moved->registryIndex_ = static_cast<int>(i);
    }
    r.pop_back();
}

void MeshRenderer::onFieldsCopied() {
    // A copy starts from the shared material again; the original's own copy stays the original's.
    own_.reset();
    merged_.reset();
    mergedDirty_ = true;
    registryIndex_ = -1;
}

VELK_ENUM(MeshKind, "Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad")
VELK_ENUM(ShaderKind, "Lit", "Unlit", "Sky", "Water")

VELK_REFLECT(MeshRenderer, engine::Component) {
    t.field("mesh", &MeshRenderer::mesh)
        .property("material", &MeshRenderer::sharedMaterial, &MeshRenderer::setSharedMaterial)
        .property("color", &MeshRenderer::color, &MeshRenderer::setColor)
        .property("shader", &MeshRenderer::shader, &MeshRenderer::setShader)
        // After color and shader, so that copying a renderer keeps which of them override.
        .property("overrideColor", &MeshRenderer::overridesColor, &MeshRenderer::setOverridesColor)
        .property("overrideShader", &MeshRenderer::overridesShader, &MeshRenderer::setOverridesShader);
}

}  // namespace engine
