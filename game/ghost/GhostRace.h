#pragma once
// A level's ghost race: records the player's ride at every physics step, keeps it as the level's ghost when
// it is the best finished ride of that level and rider, and plays the best ghost back beside the player,
// fading it out where it overlaps the player's bike. It raises no hub event and the ghost it draws has no
// body, collider or sound.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DumpJson.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"
#include "game/ghost/GhostModel.h"
#include "game/ghost/GhostRig.h"
#include "game/ghost/GhostRun.h"

namespace engine {
class World;
}

namespace game {

class GhostRace : public Velk {
  public:
    // The button on the score card that rides the level again against the ghost just saved.
    static constexpr const char* kRaceButton = "RaceGhost";
    // Fully faded within this distance of the player's bike, fully shown past the second (metres).
    static constexpr float kFadeNear = 0.6f;
    static constexpr float kFadeFar = 2.4f;

    // A race for the level's player (the object tagged "Player" when the level starts), on a new root
    // object. Made before the player, so that each step records the pose the step before left, before the
    // bike's own step code touches it.
    static GhostRace* create(engine::World& world);

    void onStart() override;
    void onEnable() override;
    void onFixedUpdate() override;
    void onLateUpdate() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    void OnGameStart(const Sender& sender, const EventArgs& args);
    void OnGameComplete(const Sender& sender, const EventArgs& args);
    void OnGameEnd(const Sender& sender, const EventArgs& args);

    // For the dump and tests.
    const GhostRun* ghost() const { return best_ ? &*best_ : nullptr; }
    const GhostRun& recording() const { return recording_; }
    GhostModel* model() const { return model_.get(); }
    bool savedThisRide() const { return saved_; }
    const std::string& filePath() const { return path_; }
    // The sample the ghost shows at this moment (its last once it has finished).
    int ghostSample() const;

    static void fillDump(engine::DumpJson& dump, engine::World& world);

  private:
    void setUp();
    void record();
    void keepIfBest();
    void showRaceButton();

    engine::Handle<engine::Object> player_;
    std::string path_;
    std::optional<GhostRun> best_;
    std::unique_ptr<GhostModel> model_;
    std::optional<GhostRig> recordRig_;
    GhostRun recording_;
    int steps_ = 0;  // physics steps since the ride started
    bool setUp_ = false;
    bool started_ = false;
    bool recordingOn_ = false;
    bool saved_ = false;
};

}  // namespace game
