#include "game/ads/WatchVideoToContinueGame.h"

#include "engine/ads/AdService.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/Extensions.h"
#include "game/core/VelkEvents.h"

namespace game {

namespace {
constexpr float kFillPerSecond = 0.1f;
}

void WatchVideoToContinueGame::onEnable() {
    Velk::onEnable();
    if (engine::UiImage* ring = fillmage.get()) ring->setFillAmount(0);
}

void WatchVideoToContinueGame::onUpdate() {
    engine::UiImage* ring = fillmage.get();
    if (!ring) return;
    // The offer waits while its video plays.
    if (auto* ads = world().service<engine::AdService>(); ads && !ads->showing().empty()) return;
    ring->setFillAmount(ring->fillAmount() + time().deltaTime * kFillPerSecond);
    const float fill = ring->fillAmount();
    if (engine::UiText* count = counter.get())
        count->text = std::to_string(engine::mathf::roundToInt(
            Extensions::Remap(fill, 0, 1, static_cast<float>(fromCounter), 0, true)));
    if (fill == 1) {
        if (engine::Object* card = gameEnd.get()) card->setActive(true);
        if (engine::Object* offer = Watchvediomenu.get()) offer->setActive(false);
    }
}

void WatchVideoToContinueGame::OnButtonClick(const Sender& sender, const EventArgs&) {
    if (sender.text() == "WatchVideo") ForContinueGame();
}

void WatchVideoToContinueGame::ForContinueGame() {
    if (VelkEvents::PlaySingleShotSound.hasHandlers()) PlayerSingleShotSound("Click");
    if (VelkEvents::showVideo.hasHandlers()) VelkEvents::showVideo.raise();
}

void WatchVideoToContinueGame::afterWatchedVideo() {
    VelkEvents::OnPlayerRespawn.raise();
    if (engine::Object* hud = HUD.get()) hud->setActive(true);
    // The ride goes on: the game-over screen this offer stands on goes away with it.
    for (engine::Object* o = object(); o; o = o->parent())
        if (o->getComponent<engine::Canvas>()) {
            o->setActive(false);
            break;
        }
}

VELK_REFLECT(WatchVideoToContinueGame, Velk) {
    t.field("fillmage", &WatchVideoToContinueGame::fillmage)
        .field("counter", &WatchVideoToContinueGame::counter)
        .field("gameEnd", &WatchVideoToContinueGame::gameEnd)
        .field("Watchvediomenu", &WatchVideoToContinueGame::Watchvediomenu)
        .field("HUD", &WatchVideoToContinueGame::HUD)
        .field("fromCounter", &WatchVideoToContinueGame::fromCounter)
        .op("ForContinueGame", &WatchVideoToContinueGame::ForContinueGame)
        .op("afterWatchedVideo", &WatchVideoToContinueGame::afterWatchedVideo);
}

}  // namespace game
