#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FrameSystem.h"
#include "engine/scenes/AsyncLoad.h"

namespace engine {

class Engine;
class Template;
class World;
struct SceneDesc;

// Loads the scenes listed in content/build.json, by name or by build index, at the start of the next
// frame or in the background. A load that fails logs one error, keeps the old scene running and
// leaves the message in lastError(). Becomes its world's scene service; the app wiring adds it to the frame.
class SceneManager : public FrameSystem {
  public:
    SceneManager(Engine& engine, std::filesystem::path contentDir);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    const std::filesystem::path& contentDir() const { return contentDir_; }

    // The build: scene names in build order (splash first, then "MainMenu", then the levels).
    const std::vector<std::string>& buildScenes() const { return build_; }
    // Reads build.json again (a tool or test that changed the content folder).
    void reloadBuild();
    int sceneCount() const { return static_cast<int>(build_.size()); }
    int buildIndexOf(const std::string& name) const;  // -1 when not in the build

    // A scene kept outside the content folder (a player's own level): loads by name like a scene of the
    // build, with build index -1. The file's own "name" is not checked, so a copied or renamed file loads.
    void addExternalScene(const std::string& name, std::filesystem::path file);
    void removeExternalScene(const std::string& name);
    // In the build or added as an external scene.
    bool hasScene(const std::string& name) const;

    // The active scene; "" and -1 before the first load.
    const std::string& activeSceneName() const;
    int activeSceneIndex() const;

    // Replaces the active scene at the start of the next frame. False (and an error) when the build
    // has no such scene; errors in the file are reported when the load happens.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    // Parses the scene on a background thread; it replaces the active scene at the start of the first
    // frame after the parse, once activation is allowed. In a headless run (or one being recorded or
    // replayed: Application::loadsFrameExact) the next frame waits for the parse and shows it at 0.9, and the
    // frame after activates it, so a script's frames never depend on the parse thread's speed. Null (and an
    // error) when the build has no such scene.
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    // Loads now, outside the frame loop (start-up, tools, tests); never from inside a hook.
    bool loadSceneNow(const std::string& name);

    // How many scenes have become active so far: a reload of the same scene counts too.
    long long activations() const { return activations_; }

    // Loads still waiting to take effect.
    bool isLoading() const { return !pending_.empty(); }
    // The message of the most recent failed load, or of a bad build.json; cleared by a successful load.
    const std::string& lastError() const { return lastError_; }

    // Assets for code: a template by name (cached until the next scene load); null and a logged error if it
    // fails.
    std::shared_ptr<Template> loadTemplate(const std::string& name);
    AssetLoadContext& assets() { return assets_; }

    void switchScene(World& world) override;

  private:
    struct ParseJob;
    struct Pending;
    void readBuild();
    void fail(const std::string& message, AsyncLoad* load);
    bool activate(SceneDesc& desc, const std::string& name, int index, AsyncLoad* load);
    std::filesystem::path sceneFile(const std::string& name) const;
    static SceneDesc parse(const std::filesystem::path& file, const std::string& name, bool external,
                           const std::function<void(float)>& progress = {});
    bool findScene(const std::string& name, int& index);
    bool checkIndex(int index);

    Engine& engine_;
    World& world_;
    std::filesystem::path contentDir_;
    std::vector<std::string> build_;
    std::unordered_map<std::string, int> buildIndex_;  // name to build index, so a long build stays linear
    std::unordered_map<std::string, std::filesystem::path> external_;
    AssetLoadContext assets_;
    std::deque<std::unique_ptr<Pending>> pending_;
    std::string lastError_;
    long long activations_ = 0;
    std::int64_t lastSwitchFrame_ = -1;
};

}  // namespace engine
