#include "game/settings/SettingsPage.h"

#include <algorithm>
#include <span>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/settings/PlayerSettings.h"

namespace game {

namespace {

// The choice `direction` steps from `current`, held at the ends (a volume stops at 0 and 100).
int stepped(std::span<const int> choices, int current, int direction) {
    auto at = std::find(choices.begin(), choices.end(), current);
    const long index = at == choices.end() ? 0 : at - choices.begin();
    const long next = std::clamp<long>(index + direction, 0, static_cast<long>(choices.size()) - 1);
    return choices[static_cast<size_t>(next)];
}

void setText(const engine::Handle<engine::UiText>& label, const std::string& text) {
    if (engine::UiText* t = label.get()) t->text = text;
}

const char* onOff(bool on) {
    return on ? "On" : "Off";
}

}  // namespace

bool SettingsPage::step(const std::string& row, int direction) {
    using S = PlayerSettings;
    if (row == "Music")
        S::setMusicVolume(stepped(S::volumeSteps(), S::musicVolume(), direction));
    else if (row == "Effects")
        S::setEffectsVolume(stepped(S::volumeSteps(), S::effectsVolume(), direction));
    else if (row == "Fullscreen")
        S::setFullscreen(!S::fullscreen());
    else if (row == "FrameRate")
        S::setFrameRateCap(stepped(S::frameRateCaps(), S::frameRateCap(), direction));
    else if (row == "Quality")
        S::setQualityChoice(stepped(S::qualityChoices(), S::qualityChoice(), direction));
    else if (row == "Vsync")
        S::setVsync(!S::vsync());
    else
        return false;
    return true;
}

void SettingsPage::onEnable() {
    Velk::onEnable();
    show();
}

void SettingsPage::OnButtonClick(const Sender& sender, const EventArgs&) {
    if (!object()->activeInHierarchy()) return;
    const std::string& name = sender.text();
    if (name == "SettingsBack") {
        leave();
        return;
    }
    const std::string prefix = "Settings";
    if (name.rfind(prefix, 0) != 0) return;
    for (const auto& [suffix, direction] : {std::pair<std::string, int>{"Down", -1}, {"Up", 1}}) {
        if (name.size() <= prefix.size() + suffix.size() || !name.ends_with(suffix)) continue;
        if (step(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()), direction)) show();
        return;
    }
}

void SettingsPage::show() {
    using S = PlayerSettings;
    setText(MusicValue, S::volumeText(S::musicVolume()));
    setText(EffectsValue, S::volumeText(S::effectsVolume()));
    setText(FullscreenValue, onOff(S::fullscreen()));
    setText(FrameRateValue, S::frameRateCapText(S::frameRateCap()));
    setText(QualityValue, S::qualityText(S::qualityChoice()));
    setText(VsyncValue, onOff(S::vsync()));
}

void SettingsPage::leave() {
    if (engine::Object* back = BackTo.get()) back->setActive(true);
    object()->setActive(false);
}

VELK_REFLECT(SettingsPage, Velk) {
    t.field("BackTo", &SettingsPage::BackTo)
        .field("MusicValue", &SettingsPage::MusicValue)
        .field("EffectsValue", &SettingsPage::EffectsValue)
        .field("FullscreenValue", &SettingsPage::FullscreenValue)
        .field("FrameRateValue", &SettingsPage::FrameRateValue)
        .field("QualityValue", &SettingsPage::QualityValue)
        .field("VsyncValue", &SettingsPage::VsyncValue);
}

}  // namespace game
