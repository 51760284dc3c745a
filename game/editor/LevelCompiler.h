#pragma once
// Turns the edited level into a scene file's JSON: the world's look, the ground as profile stretches (a
// ProfileMesh and a ProfileCollider each, one per run of points between gaps), the gates, the things placed
// and a fall zone under the whole course. The editor's model goes along in "meta", so the file opens again
// as it was drawn.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/editor/EditLevel.h"
#include "game/editor/WorldLook.h"

namespace game {

class LevelCompiler {
  public:
    // The ground's stretches as drawn, rounded corners replaced by short arcs: each a list of (x, y).
    static std::vector<std::vector<std::pair<float, float>>> stretches(
        const std::vector<GroundPoint>& ground);
    // The scene; `rideFrom` >= 0 starts the bike at that checkpoint (by order along the course) instead of
    // the start.
    static nlohmann::json compile(const EditLevel& level, const WorldLook& look, const std::string& sceneName,
                                  int rideFrom = -1);
    // The checkpoints' items sorted along the course, as the scene numbers them.
    static std::vector<const EditItem*> checkPoints(const EditLevel& level);
};

}  // namespace game
