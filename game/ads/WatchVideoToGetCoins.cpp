#include "game/ads/WatchVideoToGetCoins.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/core/VelkEvents.h"

namespace game {

void WatchVideoToGetCoins::onEnable() {
    Velk::onEnable();
    showAvailability();
}

void WatchVideoToGetCoins::showAvailability() {
    // The panel stands as available while the check runs; the last two lines then settle it.
    if (engine::Object* yes = VideoAvailable.get()) yes->setActive(true);
    if (engine::Object* no = NoAvailable.get()) no->setActive(false);
    if (VelkEvents::CheckIfVideoAvailable.hasHandlers()) VelkEvents::CheckIfVideoAvailable.raise();
    // With no handler to refresh it, the flag's last value decides.
    const bool available = VelkEvents::isVideoAvailableToShow;
    if (engine::Object* yes = VideoAvailable.get()) yes->setActive(available);
    if (engine::Object* no = NoAvailable.get()) no->setActive(!available);
}

void WatchVideoToGetCoins::OnButtonClick(const Sender& sender, const EventArgs&) {
    if (sender.text() == "Watch") ShowVideo();
}

void WatchVideoToGetCoins::ShowVideo() {
    if (VelkEvents::PlaySingleShotSound.hasHandlers()) PlayerSingleShotSound("Click");
    if (VelkEvents::showVideo.hasHandlers()) VelkEvents::showVideo.raise();
    showAvailability();
}

VELK_REFLECT(WatchVideoToGetCoins, Velk) {
    t.field("VideoAvailable", &WatchVideoToGetCoins::VideoAvailable)
        .field("NoAvailable", &WatchVideoToGetCoins::NoAvailable)
        .op("ShowVideo", &WatchVideoToGetCoins::ShowVideo)
        .op("afterWatchedVideo", &WatchVideoToGetCoins::afterWatchedVideo);
}

}  // namespace game
