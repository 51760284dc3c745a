#pragma once
// The game-over screen's offer to continue for a video: a ring fills over ten seconds while the count runs
// down; when it is full the game-over card takes the offer's place.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class WatchVideoToContinueGame : public Velk {
  public:
    engine::Handle<engine::UiImage> fillmage;
    engine::Handle<engine::UiText> counter;
    engine::Handle<engine::Object> gameEnd;
    engine::Handle<engine::Object> Watchvediomenu;
    engine::Handle<engine::Object> HUD;
    std::int32_t fromCounter = 20;  // the count shown while the ring is empty

    void onEnable() override;
    void onUpdate() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    void ForContinueGame();
    // For the video service to call once a video was watched to the end: the rider goes on.
    void afterWatchedVideo();
};

}  // namespace game
