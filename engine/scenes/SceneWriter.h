#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Object;
class World;

// Writes live objects (or a template's) back in the file format, for tools. References become paths,
// or ids where a path would be ambiguous; template instances are written out in full.
class SceneWriter {
  public:
    using Json = nlohmann::ordered_json;
    // The scene's objects: every root not kept across loads.
    static Json writeScene(const World& world, const std::string& name);
    // One object tree, as a template file.
    static Json writeTemplate(const Object& root);
    static bool save(const Json& doc, const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
