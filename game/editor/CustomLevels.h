#pragma once
// The player's own levels: scene files in `levels/` of the save folder, saved by the editor or copied in
// from another player. Each file is a level named after it ("My_" + the file's name), so its best time,
// ghost and saved replays are kept apart from the built-in levels'.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/progression/Medals.h"

namespace engine {
class SceneManager;
}

namespace game {

struct CustomLevel {
    std::filesystem::path file;
    std::string sceneName;  // "My_" + file stem
    std::string name, author, world;
    bool loads = false;
    std::string problem;  // why it does not load
    bool draft = true;
    std::string draftReason;  // "no start", "no finish", "finish never reached"
    std::optional<MedalTimes> medals;
};

// What a saved file says of its level beside the scene.
struct LevelFileInfo {
    std::string name, author, world;
    bool draft = true;
    std::string draftReason;
    std::optional<float> authorBest;  // seconds
};

class CustomLevels {
  public:
    static constexpr const char* kPrefix = "My_";
    static constexpr size_t kMaxFileName = 40;
    static constexpr std::uintmax_t kMaxFileBytes = 16ull << 20;

    // <save dir>/levels; empty without a save folder.
    static std::filesystem::path folder();
    static bool isCustom(const std::string& sceneName) { return sceneName.rfind(kPrefix, 0) == 0; }
    // A file name from a level's name: letters and digits kept, anything else one '-', at most
    // kMaxFileName characters; never a path, never empty.
    static std::string fileNameFor(const std::string& levelName);
    // A file's stem as the list takes it, or the reason it cannot be one.
    static std::string stemProblem(const std::string& stem);

    // Every .json file of the folder by name, each with whether it loads and why not. A file that does not
    // load is listed, never thrown at the caller.
    static std::vector<CustomLevel> list();
    // One file: read, parsed as a scene and checked as a level.
    static CustomLevel read(const std::filesystem::path& file);
    // Tells the scene manager where each level that loads lives, and the medals their times.
    static void publish(engine::SceneManager& scenes, const std::vector<CustomLevel>& levels);

    // Writes the scene with its info in "meta" through a temporary file and a rename; the path written or
    // empty with the reason.
    static std::filesystem::path save(nlohmann::json scene, const LevelFileInfo& info, std::string& error);
};

}  // namespace game
