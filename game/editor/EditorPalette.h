#pragma once
// What the editor can place in a world: the course's own kinds (start, checkpoint, finish, fall zone,
// obstacles, coins), then every template of content/templates that is a prop or a hazard of that world
// (named after it, or after no world), read from the folder so new hazards can be placed as they land.
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct PaletteEntry {
    std::string kind;   // as EditItem::kind
    std::string label;  // as the palette shows it
    bool hazard = false;
};

class EditorPalette {
  public:
    static std::vector<PaletteEntry> forWorld(const std::string& world,
                                              const std::filesystem::path& templates);
    // Whether a template's JSON is something to place: meshes or a hazard, no interface, sound or rider.
    static bool placeable(const std::string& templateJson, bool& hazard);
};

}  // namespace game
