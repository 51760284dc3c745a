#pragma once
// The playback bar over a replay (content/templates/ReplayControls.json): what it shows, and which of its
// controls a point on the screen presses. Its faces take no pointer events, so the replay's own recorded
// presses reach the level's interface beneath; the player's presses are hit-tested here instead.
#include <optional>
#include <string>

#include "engine/math/Vec.h"
#include "game/replays/ReplayHost.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

class ReplayControls {
  public:
    static constexpr const char* kTemplate = "ReplayControls";

    // The bar's clock, speed, pause face and timeline follow the state.
    static void show(engine::World& world, const PlaybackState& state);

    struct Hit {
        std::optional<ReplayAction> action;
        std::optional<double> seekFraction;  // a press on the timeline: 0 its start, 1 its end
    };
    // The control under a screen point (pixels, origin bottom left), if any.
    static Hit hitAt(const engine::World& world, engine::Vec2 point);

    // "0:12.34"
    static std::string clockText(double seconds);
};

// The first object of that name in the tree under `root` (itself included), active or not.
engine::Object* findInTree(engine::Object* root, const std::string& name);

}  // namespace game
