#pragma once
// The free-coins panel: shows whether a rewarded video can be watched now.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"

namespace game {

class WatchVideoToGetCoins : public Velk {
  public:
    engine::Handle<engine::Object> VideoAvailable;
    engine::Handle<engine::Object> NoAvailable;

    void onEnable() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    // For a scene control: asks for a video, then shows the availability again.
    void ShowVideo();
    // The coins came with the video; the page shows whether the next one is ready.
    void afterWatchedVideo() { showAvailability(); }

  private:
    void showAvailability();
};

}  // namespace game
