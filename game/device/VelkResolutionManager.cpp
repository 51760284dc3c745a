#include "game/device/VelkResolutionManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/QualitySettings.h"
#include "game/core/VelkEvents.h"
#include "game/device/AutoQuality.h"

namespace game {

namespace {
constexpr int kStartFrameRate = 30;
// A side longer than this is a screen big enough to downscale to 720p and still afford the effects.
constexpr int kLargeSide = 1300;
// Smaller screens render at this fraction of their size, without effects.
constexpr double kSmallScreenDivisor = 1.25;
}  // namespace

VelkResolutionManager::Choice VelkResolutionManager::chooseResolution(int w, int h,
                                                                      engine::ScreenOrientation o) {
    const bool portrait = o == engine::ScreenOrientation::Portrait;
    if (h > kLargeSide && portrait) return {720, 1280, true};
    if (w > kLargeSide && !portrait) return {1280, 720, true};
    return {static_cast<int>(w / kSmallScreenDivisor), static_cast<int>(h / kSmallScreenDivisor), false};
}

void VelkResolutionManager::onEnable() {
    engine::Application::setTargetFrameRate(kStartFrameRate);
}

void VelkResolutionManager::onStart() {
    if (OnlyOnce) return;
    OnlyOnce = true;
    // The device's screen decides, not the window the game may sit in on a desktop.
    const Choice c = chooseResolution(engine::Screen::nativeWidth(), engine::Screen::nativeHeight(),
                                      engine::Screen::nativeOrientation());
    engine::Screen::setResolution(c.width, c.height, true);
    VelkEvents::isEffectsEnabled = c.effects;
    if (engine::SystemInfo::systemMemorySize() < kMinEffectsMemoryMB) VelkEvents::isEffectsEnabled = false;
    // The quality follows the flag, then the driver and the player's stored choice.
    AutoQuality::start(VelkEvents::isEffectsEnabled);
    engine::log::info("Current QualitySetting level is " + std::to_string(engine::QualitySettings::level()));
}

VELK_REFLECT(VelkResolutionManager, engine::Behaviour) {}

}  // namespace game
