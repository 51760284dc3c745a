#pragma once
// The editor's open level for the whole run: it outlives the scene loads between editing and riding, so
// Escape from a ride comes back to the level as it was, with its undo history.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/editor/LevelEditor.h"
#include "game/editor/WorldLook.h"

namespace engine {
class SceneManager;
}

namespace game {

class EditorSession {
  public:
    static constexpr const char* kEditorScene = "Editor";

    static EditorSession& current();
    static void reset();

    LevelEditor& editor() { return editor_; }
    const LevelEditor& editor() const { return editor_; }
    const WorldLook& look() const { return look_; }

    // Where the built-in levels and templates are read; the application's content folder until set.
    void setContentDir(std::filesystem::path dir) { contentDir_ = std::move(dir); }
    std::filesystem::path contentDir() const;

    // An empty course with the look of a world ("Airport", "Jungle", "Water"); false with the reason.
    bool newLevel(const std::string& world, std::string& error);
    // A copy of a built-in level or of a player's level ("My_..."), to edit.
    bool open(const std::string& sceneName, std::string& error);

    // The level's scene name: "My_" + its file name.
    std::string sceneName() const;
    // Writes the level for a ride and registers it, from the start or from the checkpoint nearest to x (by
    // order along the course); the scene name to load, or empty with the reason.
    std::string prepareRide(engine::SceneManager& scenes, std::optional<float> nearX, std::string& error);
    bool ridingFromStart() const { return rideFromStart_; }
    // A ride of the level finished in `seconds`: from the start, it proves the level as it is now.
    void recordFinish(float seconds);
    // The author's best finish of the level as it is now, if it was ridden from start to finish.
    std::optional<float> provenBest() const;
    // Why the level would be saved as a draft; empty when it would not be.
    std::string draftReason() const;
    // Saves under levels/ and lists it; the file written or empty with the reason.
    std::string save(engine::SceneManager* scenes, std::string& error);

    // Where the editor's camera looked and what was chosen, kept across a ride.
    float viewX = 0, viewY = 2, viewZoom = 1;
    int selectedItem = 0;
    int selectedPoint = -1;
    std::string tool = "Ground";

  private:
    bool load(const std::string& sceneName, const nlohmann::json& scene, std::string& error);
    LevelEditor editor_;
    WorldLook look_;
    std::filesystem::path contentDir_;
    bool rideFromStart_ = true;
    std::optional<std::uint64_t> provenState_;
    float provenBest_ = 0;
};

}  // namespace game
