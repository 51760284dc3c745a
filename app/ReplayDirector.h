#pragma once
// The player's own replays in a run: records the input of each level ride from the frame its scene became
// active (with the random state, saved values and clock it started from, and every frame's length), saves a
// finished ride as an automation script in the replay folder, and plays a saved one back in the run's own
// world, with pause, half and double speed, a physics step forward or back, and a jump to any moment, which
// re-simulates from the start without drawing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutomationScript.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "game/replays/ReplayHost.h"

namespace engine {
class Engine;
class Prefs;
class World;
}  // namespace engine

namespace game {
class AdsManager;
}  // namespace game

namespace velk {

class Systems;

// The save store's entries as script lines; texts that cannot go in a script are left out with a warning.
std::vector<AutomationScript::Pref> savedValuesForScript();

class ReplayDirector : public game::ReplayHost, public engine::FrameSystem {
  public:
    // Seconds of the score card kept after the finish, so a replay shows how the ride ended.
    static constexpr double kTailAfterFinish = 3.0;

    // Becomes the world's ReplayHost; the caller adds it to the frame after the other systems.
    ReplayDirector(engine::Engine& engine, Systems& systems, std::filesystem::path saveDir, int fps);
    ~ReplayDirector() override;
    ReplayDirector(const ReplayDirector&) = delete;
    ReplayDirector& operator=(const ReplayDirector&) = delete;

    bool watching() const { return playback_ != nullptr; }
    // The run's input (script or window), for the ride being recorded; ignored while watching.
    void recordInput(const ScriptCommand& c);
    // While watching, the player's keys and presses work the playback controls and never reach the level.
    void takeLiveInput(const ScriptCommand& c);
    // One shown frame of `realDt`: the engine's frame, or while watching as many replay frames as the speed
    // asks for (none when paused; the picture is still drawn).
    void frame(double realDt);

    // The frame phases: the state a ride starts from is read just before its scene activates.
    void sampleInput(engine::World& world) override;
    void switchScene(engine::World& world) override;

    void levelFinished() override;
    bool saveReplay(std::string& savedAs, std::string& error) override;
    std::vector<game::ReplayInfo> listReplays() override;
    void play(const std::string& path) override;
    game::PlaybackState playback() const override;
    void control(game::ReplayAction action) override;
    void seek(double seconds) override;

  private:
    struct Playback;
    class Offstage;
    void recordFrame(double realDt);
    void startPlayback(const std::string& path);
    void stopPlayback();
    // Back to the replay's first frame from the state it was recorded from; false (playback over) when its
    // scene does not load.
    bool restart();
    // On without drawing until `frame` frames of the replay have run, or its physics steps reach `step`.
    void runTo(long long frame, std::optional<long long> step = std::nullopt);
    void simFrame();
    long long stepIndex() const;
    void snapshotBeforeLoad();
    void setPaused(bool paused);
    // The audio is silent while a replay is paused, and only then.
    void hearPlayback();

    engine::Engine& engine_;
    Systems& systems_;
    std::filesystem::path saveDir_;
    int fps_;

    // The ride being recorded: its commands, each with the ride frame it came before, and the real length of
    // every frame, so a ride with uneven frames plays back on the same physics steps.
    long long activations_ = 0;
    bool recording_ = false;
    AutomationScript ride_;
    std::vector<long long> commandFrames_;
    std::vector<double> rideFrames_;
    std::optional<long long> finishedFrame_;
    double secondsAfterFinish_ = 0;
    std::string rider_;
    // The state just before a scene activates, kept each frame a load is pending.
    std::uint64_t randomBefore_ = 0;
    std::vector<AutomationScript::Pref> prefsBefore_;
    double accumulatorBefore_ = 0;
    float timeScaleBefore_ = 1;

    std::unique_ptr<Playback> playback_;
    std::optional<std::string> playRequest_;
    std::unique_ptr<engine::Prefs> playerPrefs_;
    // What the run had set up before watching that a replay's fresh game state clears: given back on leaving.
    std::string playerGhostFolder_;
    engine::Handle<game::AdsManager> playerAds_;
};

}  // namespace velk
