#pragma once
// The quality a run draws at and why: the device's effects rule, then the driver (a software rasterizer
// starts at the cheaper level), then, while the player leaves the choice to the game, a governor that
// steps the picture down and up with the frame times. A choice stored in settings overrides them all.
#include <string>
#include <string_view>

#include "engine/core/DumpJson.h"
#include "game/device/QualityGovernor.h"

namespace engine {
class World;
}

namespace game {

// The quality in force, and why.
struct QualityDecision {
    int quality = 1;
    float worldScale = 1;
    bool automatic = true;
    std::string reason;
};

class AutoQuality {
  public:
    // The stored choice: automatic, or a quality level forced by the player.
    static constexpr int kAutomatic = -1;
    using Decision = QualityDecision;
    // The start of a run on a device whose screen and memory do (or do not) afford the effects, with the
    // stored choice (anything but 0 or 1 is automatic) and the driver's renderer string.
    static Decision decide(bool deviceAffordsEffects, int choice, std::string_view renderer);

    // Takes the start decision from the stored choice and the current driver, applies it and logs why.
    static const Decision& start(bool deviceAffordsEffects);
    // Reads the stored choice again (the settings page may have changed it) and applies a change.
    static void refreshChoice();
    // Feeds the last frame's time to the governor while the choice is automatic.
    static void onFrame();

    static const Decision& current() { return current_; }
    static bool started() { return started_; }
    static void fillDump(engine::DumpJson& dump, engine::World& world);
    // Forgets the run's decision (tests).
    static void reset();

  private:
    static void apply(const Decision& d);
    static int storedChoice();
    static inline Decision current_;
    static inline bool started_ = false;
    static inline bool deviceEffects_ = true;
    static inline int choice_ = kAutomatic;
    static inline QualityGovernor governor_;
};

}  // namespace game
