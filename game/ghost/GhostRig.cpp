/*
 * Chooses which nodes of a rider tree are worth recording and reads their poses in a fixed order.
 * The path list made by the walk is stored with a run, and a rig built from that list resolves
 * each path once, so a capture is a plain loop over node pointers. The rig does not own those
 * nodes, so the tree must outlive it.
 */
#include "game/ghost/GhostRig.h"

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// A node's own mesh does not count: a leaf mesh gets no track and simply follows its parent.
bool hasMeshesBelow(const engine::Transform& t) {
    for (engine::Transform* c : t.children())
        if (c->object()->getComponent<engine::MeshRenderer>() || hasMeshesBelow(*c)) return true;
    return false;
}

}  // namespace

std::vector<std::string> GhostRig::trackPaths(const engine::Object& rider) {
    // The root goes first even if it has no meshes, since `capture` treats index 0 as the
    // world-space one.
    std::vector<std::string> out{""};
    std::function<void(const engine::Transform&, const std::string&)> walk = [&](const engine::Transform& t,
                                                                                 const std::string& at) {
        for (engine::Transform* c : t.children()) {
            // The test looks at all depths, so a skipped branch cannot hide a node that should be
            // tracked.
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
    // A path that is not found keeps its null entry, so later tracks do not shift.
    for (const std::string& path : tracks)
        nodes_.push_back(path.empty() ? &root.transform() : root.transform().find(path));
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
        // This is the node's own flag; a hidden parent shows up in the parent's track.
        shown[i] = n->object()->activeSelf();
    }
}

}  // namespace game
