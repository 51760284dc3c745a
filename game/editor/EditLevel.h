#pragma once
// The level being edited, as plain data: its ground line, the things placed on it and what the level says
// of itself. The editor's commands change it; the compiler turns it into a scene.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct GroundPoint {
    float x = 0, y = 0;
    bool round = false;     // a rounded corner instead of a sharp one
    bool gapAfter = false;  // no ground from this point to the next
    bool operator==(const GroundPoint&) const = default;
};

// One thing placed on the course. `kind` is one of the kinds below, or "Prop:NAME" for a template of
// content/templates, or "Object" for an object of an opened level kept as it was (in `object`).
struct EditItem {
    int id = 0;
    std::string kind;
    float x = 0, y = 0;
    float rotation = 0;  // degrees about the axis out of the ride plane
    float scaleX = 1, scaleY = 1;
    nlohmann::json params = nlohmann::json::object();  // the kind's own values (a moving obstacle's motion)
    nlohmann::json object;                             // "Object": the scene object as it was opened
    bool operator==(const EditItem&) const = default;

    static constexpr const char* kStart = "Start";
    static constexpr const char* kCheckPoint = "CheckPoint";
    static constexpr const char* kFinish = "Finish";
    static constexpr const char* kFallZone = "FallZone";
    static constexpr const char* kObstacle = "Obstacle";
    static constexpr const char* kMovingObstacle = "MovingObstacle";
    static constexpr const char* kCoins = "Coins";
    static constexpr const char* kObject = "Object";
    static constexpr const char* kPropPrefix = "Prop:";
};

struct LevelInfo {
    std::string name;
    std::string author;
    std::string world = "Airport";  // Airport, Jungle or Water: the look
    bool operator==(const LevelInfo&) const = default;
};

struct EditLevel {
    LevelInfo info;
    std::vector<GroundPoint> ground;  // left to right as drawn
    std::vector<EditItem> items;
    int nextId = 1;

    EditItem* item(int id);
    const EditItem* item(int id) const;
    int indexOf(int id) const;  // -1 when absent
    const EditItem* firstOf(const std::string& kind) const;
    int count(const std::string& kind) const;

    // The model as the level file keeps it, and back; false with the reason for a model that does not read.
    nlohmann::json toJson() const;
    static bool fromJson(const nlohmann::json& j, EditLevel& out, std::string& error);
};

}  // namespace game
