/*
 * Builds a see-through copy of a bike and moves it along a recorded run. The constructor walks the
 * source tree once, noting for each recorded part its nearest recorded ancestor and for each mesh
 * its fixed offset from the part that carries it. The mesh copies all hang directly under one
 * root, so pose works out each part's place itself, ancestors first, and then writes the finished
 * result to every mesh. Fading works apart from posing, on the material alpha and the root's
 * active state.
 */
#include "game/ghost/GhostModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/ghost/GhostRun.h"

namespace game {

namespace {

// A pale blue wash over the bike's own colours: the ghost reads as the same rider, but not as the player.
const engine::Color kTint{0.7f, 0.85f, 1.0f, 1.0f};
// Halfway between own colour and tint: a red of 0.2 becomes 0.2 + (0.7 - 0.2) * 0.5 = 0.45.
constexpr float kTintAmount = 0.5f;
// A move between two samples larger than this is a respawn: the ghost jumps there instead of sweeping.
constexpr float kTeleportDistance = 0.5f;

}  // namespace

// Places b, given in a's frame, in the frame a is given in. With a at (1, 0, 0), unrotated and
// scaled by 2, a b at (0, 1, 0) lands at (1, 2, 0). Hiding a hides b as well.
GhostModel::Pose GhostModel::compose(const Pose& a, const Pose& b) {
    return {a.position + a.rotation * engine::Vec3::scale(a.scale, b.position), a.rotation * b.rotation,
            engine::Vec3::scale(a.scale, b.scale), a.shown && b.shown};
}

GhostModel::GhostModel(engine::World& world, engine::Object& source, const std::vector<std::string>& tracks) {
    root_ = world.createObject("Ghost");
    tracks_.resize(tracks.size());
    world_.resize(tracks.size());
    struct Visit {
        engine::Object* node;
        std::string path;
        int track;
        Pose offset;  // the node's parent in the frame of `track`
    };
    // Each recorded part notes the part above it; each mesh its part and its pose in that part's frame.
    std::vector<Visit> todo{{&source, "", -1, {}}};
    while (!todo.empty()) {
        Visit v = std::move(todo.back());
        todo.pop_back();
        const engine::Transform& t = v.node->transform();
        // The source's own position and rotation are left out, so the ghost does not depend on
        // where the bike stands while it is copied; its scale is kept.
        Pose here = v.path.empty() ? Pose{{}, {}, t.localScale(), true}
                                   : compose(v.offset, {t.localPosition(), t.localRotation(), t.localScale(),
                                                        v.node->activeSelf()});
        int track = v.track;
        if (auto it = std::find(tracks.begin(), tracks.end(), v.path); it != tracks.end()) {
            // The index in `tracks` is also the track index that pose reads from the run, so both
            // lists must have the same order.
            track = static_cast<int>(it - tracks.begin());
            tracks_[track] = {v.track, t.localScale(), here, true};
            // Offsets below are measured from this part now, so the gathered one starts afresh;
            // keeping it would apply the part's rest pose twice.
            here = {};
        }
        if (auto* src = v.node->getComponent<engine::MeshRenderer>()) {
            engine::Object* o = world.createObject(v.node->name(), root_);
            copyRenderer(*o, *src);
            meshes_.push_back({o, v.path, track, here});
        }
        for (engine::Transform* c : t.children()) {
            // Paths leave out the source's own name: a child is "a", its child "a/b". They must
            // match the recorded paths exactly.
            const std::string path =
                v.path.empty() ? c->object()->name() : v.path + "/" + c->object()->name();
            todo.push_back({c->object(), path, track, here});
        }
    }
}

void GhostModel::copyRenderer(engine::Object& to, engine::MeshRenderer& src) {
    auto* r = to.addComponent<engine::MeshRenderer>();
    r->mesh = src.mesh;
    r->setCustomMesh(src.customMesh());
    engine::render::Material& m = r->material();
    // The material is copied first and recoloured after, so the changes land on the ghost's own
    // material.
    m = src.drawMaterial();
    const engine::Color c = m.color();
    m.setColor({c.r + (kTint.r - c.r) * kTintAmount, c.g + (kTint.g - c.g) * kTintAmount,
                c.b + (kTint.b - c.b) * kTintAmount, c.a * kOpacity});
    m.setBlend(engine::render::BlendMode::Transparent);
    m.setCastsShadows(false);
    // These two lists share their index; setFade relies on both growing together.
    renderers_.push_back(r);
    baseAlpha_.push_back(c.a * kOpacity);
}

void GhostModel::pose(const GhostRun& run, int s, float t) {
    // A run with a different number of parts cannot be matched to this model, so the ghost stays
    // as it was.
    if (run.sampleCount() == 0 || run.trackCount() != static_cast<int>(tracks_.size())) return;
    s = std::clamp(s, 0, run.sampleCount() - 1);
    // Blends from the sample before s towards s: t = 0 shows s - 1 and t = 1 shows s. The first
    // sample has none before it and is blended with itself.
    int from = s > 0 ? s - 1 : s;
    // Track 0 decides for the whole ghost. With `from` equal to s both ends of each blend are the
    // same, so t no longer matters. A move of 0.4 is blended, one of 0.6 jumps.
    if (engine::Vec3::distance(run.pose(from, 0).position, run.pose(s, 0).position) > kTeleportDistance)
        from = s;
    for (size_t k = 0; k < tracks_.size(); ++k) {
        const Track& tr = tracks_[k];
        const int i = static_cast<int>(k);
        Pose local = tr.rest;
        if (tr.bound) {
            const GhostPose& a = run.pose(from, i);
            const GhostPose& b = run.pose(s, i);
            local = {engine::Vec3::lerp(a.position, b.position, t),
                     engine::Quat::slerp(a.rotation, b.rotation, t), tr.scale,
                     tr.parent < 0 || run.shown(s, i)};
        }
        // Uses the ancestor's result from this same loop, so `tracks` must list a part after its
        // recorded ancestor.
        world_[k] = tr.parent < 0 ? local : compose(world_[static_cast<size_t>(tr.parent)], local);
    }
    for (const Mesh& m : meshes_) {
        const Pose w = m.track < 0 ? m.offset : compose(world_[static_cast<size_t>(m.track)], m.offset);
        engine::Transform& tt = m.object->transform();
        tt.setLocalPosition(w.position);
        tt.setLocalRotation(w.rotation);
        tt.setLocalScale(w.scale);
        // Switched only on a change, which spares a call for each mesh on every frame.
        if (m.object->activeSelf() != w.shown) m.object->setActive(w.shown);
    }
}

// Finds only parts that have a mesh; for siblings of the same name the first one stored is
// returned.
engine::Object* GhostModel::part(const std::string& path) const {
    for (const Mesh& m : meshes_)
        if (m.path == path) return m.object;
    return nullptr;
}

void GhostModel::setFade(float fade) {
    fade = std::clamp(fade, 0.0f, 1.0f);
    // Steps of 1/64 are too fine to see and spare re-sending every material each frame.
    fade = std::round(fade * 64) / 64;
    // Multiples of 1/64 are exact in a float, so plain equality is enough. A fade of 0.005 rounds
    // to 0 and hides the root.
    if (fade == fade_) return;
    fade_ = fade;
    root_->setActive(fade > 0);
    for (size_t i = 0; i < renderers_.size(); ++i) {
        engine::render::Material& m = renderers_[i]->material();
        engine::Color c = m.color();
        // Starts from the stored alpha, not the current one, so repeated fades do not multiply up
        // and a fade to 0 can be undone.
        c.a = baseAlpha_[i] * fade;
        m.setColor(c);
    }
}

}  // namespace game
