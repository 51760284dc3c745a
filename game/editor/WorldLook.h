#pragma once
// A world's look for the editor, taken from a level scene of it: the objects that are not the course
// (camera, sky, light, scenery, the level controller) and the course's own pieces to copy (a ground
// stretch's components, a checkpoint, the finish, an obstacle, a coin), so an edited level looks and
// rides like the built-in ones.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

class WorldLook {
  public:
    // The roots a level's course is made of; everything else in a level is its look.
    static bool isCourseRoot(const nlohmann::json& object);
    // The look of a scene file's JSON. Pieces it lacks fall back to plain ones.
    static WorldLook fromScene(const nlohmann::json& scene);
    // The built-in level whose look a world's new level takes: "AirportLevel1", "ForestLevel1", ...
    static std::string sceneOf(const std::string& world);
    // The world a scene name belongs to ("Airport", "Jungle", "Water"), "Airport" when none.
    static std::string worldOf(const std::string& sceneName);

    std::vector<nlohmann::json> base;
    nlohmann::json groundComponents;  // ProfileCollider, ProfileMesh, MeshRenderer of a ground stretch
    nlohmann::json checkPoint;
    nlohmann::json finish;
    nlohmann::json obstacle;
    nlohmann::json coin;
};

}  // namespace game
