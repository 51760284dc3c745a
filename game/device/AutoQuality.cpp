#include "game/device/AutoQuality.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/QualitySettings.h"
#include "game/core/PrefKeys.h"
#include "game/core/VelkEvents.h"

namespace game {

namespace {
// Without a known refresh rate the governor judges frames against the usual desktop one.
constexpr int kAssumedDisplayHz = 60;

std::string describe(const AutoQuality::Decision& d) {
    char line[64];
    std::snprintf(line, sizeof line, "quality %d, world drawn at %d %%", d.quality,
                  static_cast<int>(std::lround(d.worldScale * 100)));
    return line;
}
}  // namespace

AutoQuality::Decision AutoQuality::decide(bool deviceAffordsEffects, int choice, std::string_view renderer) {
    Decision d;
    if (choice == 0 || choice == 1) {
        d.quality = choice;
        d.automatic = false;
        d.reason = "chosen in the settings";
    } else if (!deviceAffordsEffects) {
        d.quality = 0;
        d.reason = "the device's screen or memory does not afford the effects";
    } else if (engine::GraphicsDevice::isSoftwareRasterizer(renderer)) {
        d.quality = 0;
        d.reason =
            "a software rasterizer draws (" + std::string(renderer.substr(0, renderer.find(" / "))) + ")";
    } else {
        d.quality = 1;
        d.reason = "the device affords the effects";
    }
    return d;
}

int AutoQuality::storedChoice() {
    return engine::prefs().getInt(PrefKeys::QualityChoice, PrefKeys::DefaultQualityChoice);
}

void AutoQuality::apply(const Decision& d) {
    current_ = d;
    engine::QualitySettings::setLevel(d.quality);
    engine::QualitySettings::setWorldScale(d.worldScale);
    VelkEvents::isEffectsEnabled = d.quality >= 1;
    engine::log::info("picture: " + describe(d) + ": " + d.reason);
}

const AutoQuality::Decision& AutoQuality::start(bool deviceAffordsEffects) {
    started_ = true;
    deviceEffects_ = deviceAffordsEffects;
    choice_ = storedChoice();
    Decision d = decide(deviceAffordsEffects, choice_, engine::GraphicsDevice::rendererName());
    governor_.reset(d.quality >= 1 ? 0 : 1);
    apply(d);
    return current_;
}

void AutoQuality::refreshChoice() {
    if (!started_) return;
    const int choice = storedChoice();
    if (choice == choice_) return;
    start(deviceEffects_);
}

void AutoQuality::onFrame() {
    if (!started_ || !current_.automatic) return;
    const int hz =
        engine::GraphicsDevice::displayHz() > 0 ? engine::GraphicsDevice::displayHz() : kAssumedDisplayHz;
    const double interval = 1.0 / hz;
    const auto change = governor_.onFrame(engine::GraphicsDevice::lastFrameWork(), interval);
    if (change == QualityGovernor::Change::None) return;
    Decision d = current_;
    d.quality = governor_.step().quality;
    d.worldScale = governor_.step().worldScale;
    char why[96];
    std::snprintf(why, sizeof why, "frames %s the display's %.1f ms over %.0f s",
                  change == QualityGovernor::Change::Down ? "missed" : "had room to spare within",
                  interval * 1000, QualityGovernor::kWindowSeconds);
    d.reason = why;
    apply(d);
}

void AutoQuality::fillDump(engine::DumpJson& dump, engine::World&) {
    if (!started_) return;
    dump["quality"] = {{"level", current_.quality},
                       {"worldScale", current_.worldScale},
                       {"automatic", current_.automatic},
                       {"reason", current_.reason}};
}

void AutoQuality::reset() {
    current_ = {};
    started_ = false;
    deviceEffects_ = true;
    choice_ = kAutomatic;
    governor_.reset(0);
    engine::QualitySettings::setLevel(1);
    engine::QualitySettings::setWorldScale(1);
}

}  // namespace game
