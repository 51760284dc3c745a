#include "game/ghost/GhostRig.h"

#include <algorithm>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// A move between two samples larger than this is a respawn: the ghost jumps there instead of sweeping.
constexpr float kTeleportDistance = 0.5f;

bool hasMeshesBelow(const engine::Transform& t) {
    for (engine::Transform* c : t.children())
        if (c->object()->getComponent<engine::MeshRenderer>() || hasMeshesBelow(*c)) return true;
    return false;
}

}  // namespace

std::vector<std::string> GhostRig::trackPaths(const engine::Object& rider) {
    std::vector<std::string> out{""};
    std::function<void(const engine::Transform&, const std::string&)> walk = [&](const engine::Transform& t,
                                                                                 const std::string& at) {
        for (engine::Transform* c : t.children()) {
            if (!hasMeshesBelow(*c)) continue;
            const std::string path = at.empty() ? c->object()->name() : at + "/" + c->object()->name();
            out.push_back(path);
            walk(*c, path);
        }
    };
    walk(rider.transform(), "");
    return out;
}

GhostRig::GhostRig(engine::Object& root, const std::vector<std::string>& tracks) {
    nodes_.reserve(tracks.size());
    for (const std::string& path : tracks)
        nodes_.push_back(path.empty() ? &root.transform() : root.transform().find(path));
}

int GhostRig::boundCount() const {
    return static_cast<int>(
        std::count_if(nodes_.begin(), nodes_.end(), [](auto* n) { return n != nullptr; }));
}

void GhostRig::capture(std::vector<GhostPose>& poses, std::vector<bool>& shown) const {
    poses.resize(nodes_.size());
    shown.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        engine::Transform* n = nodes_[i];
        if (!n) {
            poses[i] = {};
            shown[i] = false;
            continue;
        }
        poses[i] = i == 0 ? GhostPose{n->position(), n->rotation()}
                          : GhostPose{n->localPosition(), n->localRotation()};
        shown[i] = n->object()->activeSelf();
    }
}

void GhostRig::apply(const GhostRun& run, int s, float t) const {
    if (run.sampleCount() == 0) return;
    s = std::clamp(s, 0, run.sampleCount() - 1);
    int from = s > 0 ? s - 1 : s;
    const int tracks = std::min(run.trackCount(), static_cast<int>(nodes_.size()));
    if (tracks > 0 &&
        engine::Vec3::distance(run.pose(from, 0).position, run.pose(s, 0).position) > kTeleportDistance)
        from = s;
    for (int i = 0; i < tracks; ++i) {
        engine::Transform* n = nodes_[static_cast<size_t>(i)];
        if (!n) continue;
        const GhostPose& a = run.pose(from, i);
        const GhostPose& b = run.pose(s, i);
        const engine::Vec3 p = engine::Vec3::lerp(a.position, b.position, t);
        const engine::Quat q = engine::Quat::slerp(a.rotation, b.rotation, t);
        if (i == 0) {
            n->setPosition(p);
            n->setRotation(q);
        } else {
            n->setLocalPosition(p);
            n->setLocalRotation(q);
        }
        // The root's shown flag is the fade's to set.
        if (i > 0 && n->object()->activeSelf() != run.shown(s, i)) n->object()->setActive(run.shown(s, i));
    }
}

}  // namespace game
