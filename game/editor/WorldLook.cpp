#include "game/editor/WorldLook.h"

#include "game/progression/Worlds.h"

namespace game {

using json = nlohmann::json;

namespace {

const json* firstChild(const json& scene, const std::string& root, const std::string& tag = {}) {
    for (const auto& o : scene["objects"]) {
        if (o.value("name", "") != root || !o.contains("children")) continue;
        for (const auto& c : o["children"])
            if (tag.empty() || c.value("tag", "") == tag) return &c;
    }
    return nullptr;
}

json box(const std::string& material) {
    return {{"type", "MeshRenderer"}, {"mesh", "Box"}, {"material", {{"asset", material}}}};
}

json plainGround() {
    return json::array(
        {{{"type", "ProfileCollider"}, {"points", json::array()}, {"width", 6.0}},
         {{"type", "ProfileMesh"}, {"points", json::array()}, {"width", 6.0}, {"depth", 3.0}, {"uvScale", 4}},
         box("Ground")});
}

json gate(const std::string& name, float height, const std::string& material) {
    json g = {{"name", name},
              {"components", json::array({{{"type", "BoxCollider"},
                                           {"center", {0, height / 2, 0}},
                                           {"size", {1, height, 6}},
                                           {"isTrigger", true}}})},
              {"children", json::array()}};
    for (float z : {-2.3f, 2.3f})
        g["children"].push_back(
            {{"name", z < 0 ? "PostL" : "PostR"},
             {"transform", {{"position", {0, height / 2, z}}, {"scale", {0.25, height, 0.25}}}},
             {"components", json::array({box("AirportMetal")})}});
    g["children"].push_back({{"name", "Banner"},
                             {"transform", {{"position", {0, height + 0.1, 0}}, {"scale", {0.15, 0.5, 4.6}}}},
                             {"components", json::array({box(material)})}});
    return g;
}

}  // namespace

bool WorldLook::isCourseRoot(const json& o) {
    static const char* kCourse[] = {"StartPoint",    "Course", "Obstacles", "CheckPoints",
                                    "LevelComplete", "Coins",  "Items",     "EditorRide"};
    const std::string name = o.value("name", "");
    for (const char* c : kCourse)
        if (name == c) return true;
    return o.value("tag", "") == "FallDownCollider";
}

WorldLook WorldLook::fromScene(const json& scene) {
    WorldLook look;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return look;
    for (const auto& o : scene["objects"])
        if (!isCourseRoot(o)) look.base.push_back(o);
    look.groundComponents = plainGround();
    for (const auto& o : scene["objects"]) {
        if (o.value("name", "") != "Course" || !o.contains("children")) continue;
        for (const auto& c : o["children"]) {
            const auto& comps = c.value("components", json::array());
            if (!comps.empty() && comps[0].value("type", "") == "ProfileCollider") {
                look.groundComponents = comps;
                break;
            }
        }
    }
    const json* cp = firstChild(scene, "CheckPoints");
    look.checkPoint = cp ? *cp : gate("CheckPoint", 3, "Checkpoint");
    if (!cp)
        look.checkPoint["children"].insert(
            look.checkPoint["children"].begin(),
            json{{"name", "CPSpawn"}, {"transform", {{"position", {0, 0.65, 0}}}}});
    look.finish = gate("LevelComplete", 4, "Finish");
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "LevelComplete") look.finish = o;
    const json* ob = firstChild(scene, "Obstacles", "Obstacle");
    look.obstacle =
        ob ? *ob
           : json{{"name", "Obstacle"},
                  {"tag", "Obstacle"},
                  {"components",
                   json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}, box("Obstacle")})}};
    const json* coin = firstChild(scene, "Coins");
    look.coin =
        coin ? *coin
             : json{{"name", "Coin"},
                    {"components",
                     json::array({{{"type", "BoxCollider"}, {"size", {1.0, 1.4, 3.0}}, {"isTrigger", true}},
                                  {{"type", "CoinPickup"}}})},
                    {"children",
                     json::array({{{"name", "Face"},
                                   {"transform", {{"rotation", {90, 0, 0}}, {"scale", {0.7, 0.08, 0.7}}}},
                                   {"components", json::array({{{"type", "MeshRenderer"},
                                                                {"mesh", "Cylinder"},
                                                                {"material", {{"asset", "Coin"}}}}})}}})}};
    return look;
}

std::string WorldLook::sceneOf(const std::string& world) {
    int n = 0;
    const WorldInfo* all = Worlds::all(n);
    for (int i = 0; i < n; ++i)
        if (world == all[i].button && all[i].levelPrefix) return std::string(all[i].levelPrefix) + "1";
    return "AirportLevel1";
}

std::string WorldLook::worldOf(const std::string& sceneName) {
    const WorldInfo* w = Worlds::ofLevel(sceneName);
    return w ? w->button : "Airport";
}

}  // namespace game
