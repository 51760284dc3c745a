#pragma once
// Real rides: a fixture level loaded through the scene manager into a world with the real physics, input
// through the engine's input, a save store on disk, and the frame loop stepped headless at 60 frames a
// second. The level (tests/fixtures/ride) runs, along +x: a pit with a fall zone and spikes behind a ledge at
// x = -6, the start at 0, CheckPoint1 at 6, the crate at 20, CheckPoint2 at 23, the finish at 28. Its level
// controller creates the game's own riders (content/templates/RiderBike1 to 3, by "PlayerIndex").
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "game/controls/CameraController.h"
#include "game/controls/InputController.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/PrefKeys.h"
#include "game/core/Velk.h"
#include "game/core/VelkEvents.h"
#include "game/ride/GameController.h"
#include "game/ride/bikeController.h"

namespace ride_scenario {

// What the hub carried while it lives, in order, with the game time and physics step of each: sound names as
// they are, loops as "loop:NAME", configured action calls as "action:NAME", and the ride events by name.
class RideRecord : public engine::Component {
  public:
    struct Entry {
        std::string what;
        double time;
        std::int64_t step;
    };
    explicit RideRecord(engine::World& w) : world_(w) {
        using game::VelkEvents;
        subscriptions.add(VelkEvents::PlaySingleShotSound, this, &RideRecord::Shot);
        subscriptions.add(VelkEvents::OnPlayerRespawn, this, &RideRecord::Respawn);
        subscriptions.add(VelkEvents::OnGameEnd, this, &RideRecord::End);
        subscriptions.add(VelkEvents::OnGameComplete, this, &RideRecord::Complete);
        subscriptions.add(VelkEvents::OnGameStart, this, &RideRecord::Start);
        subscriptions.add(VelkEvents::PlayLoopSound, this, &RideRecord::Loop);
        subscriptions.add(VelkEvents::VelkActionCall, this, &RideRecord::Action);
    }
    game::EventSubscriptions subscriptions;
    int count(const std::string& what) const {
        int n = 0;
        for (auto& e : entries) n += e.what == what;
        return n;
    }
    // The n-th (from 1) entry of that name; null when there is none.
    const Entry* find(const std::string& what, int n = 1) const {
        for (auto& e : entries)
            if (e.what == what && --n == 0) return &e;
        return nullptr;
    }
    // The sounds and ride events, without loops and action calls.
    std::vector<std::string> names() const { return matching(false); }
    std::vector<std::string> loopsAndActions() const { return matching(true); }

    std::vector<Entry> entries;

  private:
    std::vector<std::string> matching(bool loopsAndActions) const {
        std::vector<std::string> out;
        for (auto& e : entries) {
            const bool la = e.what.rfind("loop:", 0) == 0 || e.what.rfind("action:", 0) == 0;
            if (la == loopsAndActions) out.push_back(e.what);
        }
        return out;
    }
    void add(const std::string& what) {
        entries.push_back({what, world_.time().time, world_.time().fixedStepCount});
    }
    void Shot(const game::Sender& s, const game::EventArgs&) { add(s.text()); }
    void Respawn(const game::Sender&, const game::EventArgs&) { add("OnPlayerRespawn"); }
    void End(const game::Sender&, const game::EventArgs&) { add("OnGameEnd"); }
    void Complete(const game::Sender&, const game::EventArgs&) { add("OnGameComplete"); }
    void Start(const game::Sender&, const game::EventArgs&) { add("OnGameStart"); }
    void Loop(const game::Sender& s, const game::EventArgs&) { add("loop:" + s.text()); }
    void Action(const game::Sender& s, const game::EventArgs&) { add("action:" + s.text()); }
    engine::World& world_;
};

// A content folder made of the fixture's scenes and templates and the game's own templates and materials,
// so a level of the fixture can ride a rider template of the game.
class FixtureContent {
  public:
    FixtureContent();
    ~FixtureContent();
    const std::filesystem::path& contentDir() const { return content_; }
    const std::filesystem::path& saveDir() const { return save_; }
    // Adds or replaces a scene of the build, or a template.
    void scene(const std::string& name, const std::string& json);
    void templateFile(const std::string& name, const std::string& json);

  private:
    void writeBuild();
    std::filesystem::path root_, content_, save_;
    std::vector<std::string> build_;
};

class RideScenario : public testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr const char* kLevel = "RideFixtureLevel";

    RideScenario();
    ~RideScenario() override;

    // Opens the save store in the save folder again, as a new run of the game would.
    void reopenStore();
    // Loads a scene of the build and runs its first frame.
    void load(const std::string& scene = kLevel);
    // A level load past the tutorial: the store says it has been shown twice already.
    void loadRiding(const std::string& scene = kLevel);

    engine::World& world() { return engine.world(); }
    engine::Input& input() { return *world().service<engine::Input>(); }
    void frame() { engine.frame(kFrame); }
    void frames(int n) { engine.run(n, kFrame); }
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    double now() { return world().time().time; }
    // Runs frames until `done` holds or `limit` seconds of game time pass; true when it held.
    template <class F>
    bool until(F done, double limit) {
        const double end = now() + limit;
        while (!done()) {
            if (now() >= end) return false;
            frame();
        }
        return true;
    }
    void press(engine::Key k) { input().pressKey(k); }
    void release(engine::Key k) { input().releaseKey(k); }
    void tap(float x = 540, float y = 900) {
        input().pointerDownAt(x, y);
        frame();
        input().pointerUpAt(x, y);
        frame();
    }

    // The parts of the loaded level.
    engine::Object* obj(const std::string& path) { return world().find(path); }
    engine::Object* player() { return world().findWithTag("Player"); }
    game::bikeController* bike() {
        engine::Object* p = player();
        return p ? p->getComponent<game::bikeController>() : nullptr;
    }
    engine::RigidBody* body() { return player()->getComponent<engine::RigidBody>(); }
    engine::Transform& bikeTransform() { return player()->transform(); }
    engine::WheelCollider* wheel(int i) { return bike()->wheelColliders[i].get(); }
    game::CameraController* camera() { return world().findObjectOfType<game::CameraController>(); }
    game::GameController* controller() { return world().findObjectOfType<game::GameController>(); }
    engine::Collider* collider(const std::string& path) {
        return obj(path)->getComponent<engine::Collider>();
    }
    engine::Vec3 respawnPoint(const std::string& checkpoint) {
        return obj("Course/" + checkpoint + "/RespawnPoint")->transform().position();
    }

    // Holds the throttle until the bike passes x (or `limit` seconds), then lets go.
    bool rideTo(float x, double limit = 6);

    FixtureContent content;
    engine::Engine engine;
    std::unique_ptr<velk::Systems> systems = velk::Systems::createHeadless(engine, content.contentDir());
    RideRecord record{engine.world()};
    engine::log::Capture logs;
};

}  // namespace ride_scenario
