#pragma once
// Component types for the scene tests: one field of every kind, and hooks that record what they saw.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/scenes/AsyncLoad.h"
#include "engine/scenes/Template.h"

namespace scenetest {

enum class SceneTestMode { Idle, Run, Jump };

struct SceneTestWheel {
    float radius = 0.3f;
    engine::Vec3 offset;
    engine::Handle<engine::Object> hub;
};

// Hook calls of every probe, as "create:Path", "enable:Path", "disable:Path", "destroy:Path".
std::vector<std::string>& events();

class SceneTestProbe : public engine::Behaviour {
  public:
    bool flag = false;
    int count = 0;
    float speed = 1;
    std::string label;
    engine::Vec2 size;
    engine::Vec3 offset;
    engine::Quat turn;
    engine::Color tint;
    SceneTestMode mode = SceneTestMode::Idle;
    engine::Handle<engine::Object> target;
    engine::Handle<SceneTestProbe> peer;
    engine::Handle<engine::Transform> anchor;
    std::shared_ptr<engine::Template> prefab;
    std::vector<int> numbers;
    std::vector<engine::Handle<engine::Object>> targets;
    SceneTestWheel wheel;
    std::vector<SceneTestWheel> wheels;

    // What the creation hook saw: the fields must be set by then.
    bool targetAtCreate = false;
    std::string labelAtCreate;
    int updates = 0;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onUpdate() override { ++updates; }
};

class SceneTestOther : public engine::Behaviour {
  public:
    float mass = 1;
};

// Kept across loads; waits on a background load in a routine.
class SceneTestWaiter : public engine::Behaviour {
  public:
    bool resumed = false;
    engine::Routine waitFor(std::shared_ptr<engine::AsyncLoad> load) {
        co_await engine::waitFor(load);
        resumed = true;
    }
};

// A content folder of its own for one test, removed afterwards.
class TempContent {
  public:
    TempContent();
    ~TempContent();
    const std::filesystem::path& dir() const { return dir_; }
    void build(const std::vector<std::string>& scenes) const;
    void scene(const std::string& name, const std::string& text) const;
    void templ(const std::string& name, const std::string& text) const;
    static void write(const std::filesystem::path& file, const std::string& text);

  private:
    std::filesystem::path dir_;
};

}  // namespace scenetest

VELK_DECLARE_RECORD(scenetest::SceneTestWheel)
