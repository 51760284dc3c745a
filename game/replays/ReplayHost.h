#pragma once
// What the game asks of the run about the player's own replays: a world service the app provides (it
// records the run's input and drives playback); absent in runs without it, where the replay buttons hide.
#include <string>
#include <vector>

namespace game {

// One file of the replay folder, as the list shows it.
struct ReplayInfo {
    std::string path;
    std::string fileName;
    std::string level, rider, date;
    double time = -1;  // the finish time in seconds; negative when unknown
    bool damaged = false;
    std::string problem;  // why a damaged file cannot be played
};

enum class ReplaySpeed { Half, Normal, Double };

// Where playback stands.
struct PlaybackState {
    bool watching = false;
    bool paused = false;
    ReplaySpeed speed = ReplaySpeed::Normal;
    double time = 0;      // seconds of the replay shown now
    double duration = 0;  // seconds the replay lasts
    long long frame = 0;  // frames of the replay shown now
    long long step = 0;   // physics steps since the replay's start
    std::string level, rider;
};

enum class ReplayAction { TogglePause, StepForward, StepBack, Slower, Faster, Restart, Exit };

class ReplayHost {
  public:
    virtual ~ReplayHost() = default;

    // The level's finish was shown: the run to save ends here.
    virtual void levelFinished() = 0;
    // Saves the run that just finished into the replay folder; false with the reason (nothing finished,
    // the folder cannot be written).
    virtual bool saveReplay(std::string& savedAs, std::string& error) = 0;
    // The replay folder, newest first; damaged files are listed as such.
    virtual std::vector<ReplayInfo> listReplays() = 0;
    // Plays the file back from the next frame on.
    virtual void play(const std::string& path) = 0;

    virtual PlaybackState playback() const = 0;
    virtual void control(ReplayAction action) = 0;
    // Jumps to this many seconds of the replay (re-simulating from its start when that lies behind).
    virtual void seek(double seconds) = 0;
};

}  // namespace game
