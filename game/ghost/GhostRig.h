#pragma once
// The moving parts of a rider tree that a ghost records: every node with meshes below it (the bike, its fork,
// swing arm and wheels, the rider's bones, the ragdoll's bones), found by path so that a recording and the
// rider it is played on need only share names.
#include <string>
#include <vector>

#include "game/ghost/GhostRun.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace game {

class GhostRig {
  public:
    // The paths of `rider`'s tracked nodes, parents before children; "" is the rider itself.
    static std::vector<std::string> trackPaths(const engine::Object& rider);

    // Binds the tracks to the nodes of `root`; a path the tree lacks binds to nothing.
    GhostRig(engine::Object& root, const std::vector<std::string>& tracks);

    // This moment's poses (the root's in world space, the others local) and shown flags.
    void capture(std::vector<GhostPose>& poses, std::vector<bool>& shown) const;

  private:
    std::vector<engine::Transform*> nodes_;
};

}  // namespace game
