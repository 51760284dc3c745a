#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scenes/SceneDesc.h"

namespace engine {

// Reads scene and template files into plain descriptions, checking component types, field names and
// field value types against the reflection registry. Touches no world: safe off the main thread.
// Every error is a SceneError naming file, object path and field.
class SceneParser {
  public:
    using Progress = std::function<void(float)>;  // the fraction of the parse done, 0..1

    // A scene file {"name": ..., "objects": [...]}; its name must match the file's.
    static SceneDesc parseSceneFile(const std::filesystem::path& file, const Progress& progress = {});
    // A template file: one object tree, the template's root.
    static SceneDesc parseTemplateFile(const std::filesystem::path& file);

    // An empty `name` takes the file's own name unchecked (a scene kept outside the content folder).
    static SceneDesc parseScene(std::string_view text, const std::string& file, const std::string& name,
                                const Progress& progress = {});
    static SceneDesc parseTemplate(std::string_view text, const std::string& file);

    // Reads a whole file; throws SceneError naming it if it cannot.
    static std::string readFile(const std::filesystem::path& file);
};

}  // namespace engine
