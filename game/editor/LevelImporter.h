#pragma once
// Opens a scene file's JSON for editing: a level the editor saved comes back as it was drawn (its "meta"
// model); a built-in level is read from its objects (its ground stretches become points with gaps between
// them, its gates and fall zones become the editor's own, and anything else on the course is kept as an
// object that can be moved, turned, scaled, copied and deleted).
#include <nlohmann/json.hpp>
#include <string>

#include "game/editor/EditLevel.h"
#include "game/editor/WorldLook.h"

namespace game {

class LevelImporter {
  public:
    // False with the reason when the JSON is no scene.
    static bool open(const nlohmann::json& scene, const std::string& sceneName, EditLevel& level,
                     WorldLook& look, std::string& error);

  private:
    static void importObjects(const nlohmann::json& scene, EditLevel& level);
};

}  // namespace game
