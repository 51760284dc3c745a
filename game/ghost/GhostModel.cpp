#include "game/ghost/GhostModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// A pale blue wash over the bike's own colours: the ghost reads as the same rider, but not as the player.
const engine::Color kTint{0.7f, 0.85f, 1.0f, 1.0f};
constexpr float kTintAmount = 0.5f;

}  // namespace

GhostModel::GhostModel(engine::World& world, engine::Object& source) {
    root_ = copy(world, source, nullptr);
    root_->setName("Ghost");
}

engine::Object* GhostModel::copy(engine::World& world, engine::Object& from, engine::Object* parent) {
    engine::Object* to = world.createObject(from.name(), parent);
    engine::Transform& ft = from.transform();
    engine::Transform& tt = to->transform();
    tt.setLocalPosition(ft.localPosition());
    tt.setLocalRotation(ft.localRotation());
    tt.setLocalScale(ft.localScale());
    if (auto* src = from.getComponent<engine::MeshRenderer>()) {
        auto* r = to->addComponent<engine::MeshRenderer>();
        r->mesh = src->mesh;
        r->setCustomMesh(src->customMesh());
        engine::render::Material& m = r->material();
        m = src->drawMaterial();
        const engine::Color c = m.color();
        m.setColor({c.r + (kTint.r - c.r) * kTintAmount, c.g + (kTint.g - c.g) * kTintAmount,
                    c.b + (kTint.b - c.b) * kTintAmount, c.a * kOpacity});
        m.setBlend(engine::render::BlendMode::Transparent);
        m.setCastsShadows(false);
        renderers_.push_back(r);
        baseAlpha_.push_back(c.a * kOpacity);
    }
    for (engine::Transform* c : ft.children()) copy(world, *c->object(), to);
    to->setActive(from.activeSelf());
    return to;
}

void GhostModel::setFade(float fade) {
    fade = std::clamp(fade, 0.0f, 1.0f);
    // Steps of 1/64 are too fine to see and spare re-sending every material each frame.
    fade = std::round(fade * 64) / 64;
    if (fade == fade_) return;
    fade_ = fade;
    root_->setActive(fade > 0);
    for (size_t i = 0; i < renderers_.size(); ++i) {
        engine::render::Material& m = renderers_[i]->material();
        engine::Color c = m.color();
        c.a = baseAlpha_[i] * fade;
        m.setColor(c);
    }
}

}  // namespace game
