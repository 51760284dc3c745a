#pragma once
// The edited level shown in the editor scene: the world's look once, and the course (the scene the level
// compiles to, the very profile meshes and colliders a ride uses) built anew after every edit, with markers
// for what a ride does not draw: the ground's points, the start, fall zones, the selection and the cursor.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class World;
}

namespace game {

class EditorSession;

class EditorPreview {
  public:
    // What of the look a still editor leaves out: the ride's controller, its controls and its camera's
    // follower (the editor moves the camera itself).
    static nlohmann::json stillLook(const nlohmann::json& objects);
    // The markers of the level as JSON objects (one root, "EditorMarkers").
    static nlohmann::json markers(const EditorSession& session, float cursorX, float cursorY);

    // Builds the look under a root of its own; false with the reason.
    bool buildLook(engine::World& world, const EditorSession& session, std::string& error);
    // Replaces the course and the markers; false with the reason (the old ones stay).
    bool buildCourse(engine::World& world, const EditorSession& session, float cursorX, float cursorY,
                     std::string& error);
    engine::Object* camera() const { return camera_.get(); }

  private:
    static bool build(engine::World& world, const nlohmann::json& objects, const std::string& rootName,
                      engine::Handle<engine::Object>& root, std::string& error);
    engine::Handle<engine::Object> look_, course_, camera_;
};

}  // namespace game
