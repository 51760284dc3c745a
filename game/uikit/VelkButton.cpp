#include "game/uikit/VelkButton.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/LinkOpener.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/PointerEvent.h"
#include "game/core/VelkEvents.h"
#include "game/uikit/Vibration.h"

namespace game {

// Listed in the numeric order of ButtonType, because perform() uses the value as an index to put
// the name in its error messages.
VELK_ENUM(ButtonType, "EventGenerator", "TargetActiveDeactiveParent", "TargetActiveOnly", "ScriptActive",
          "ScriptDisable", "SetPlayerPrefence", "SetPlayerPrefenceInt", "OpenUrl", "ApplicationQuit",
          "LoadNextLevel", "LoadLevel", "LoadedLevel", "GamePaused", "Gameresumed", "FbLike", "StopMusic",
          "StartMusic", "PramoteGame", "OpenReview", "VelkActionScriptCall", "VelkTweenScriptCall")

VELK_REFLECT(VelkButton, Velk) {
    // The ops make these methods callable by name; the strings must stay as they are even if a
    // member is renamed.
    t.field("SelectedButtonType", &VelkButton::SelectedButtonType)
        .field("ObjectToActivate", &VelkButton::ObjectToActivate)
        .field("ObjectToDeActivate", &VelkButton::ObjectToDeActivate)
        .field("behaviour", &VelkButton::behaviour)
        .field("stringValue", &VelkButton::stringValue)
        .field("DelayInAction", &VelkButton::DelayInAction)
        .field("levelToLoad", &VelkButton::levelToLoad)
        .field("velkActionScriptIDName", &VelkButton::velkActionScriptIDName)
        .field("canVibrate", &VelkButton::canVibrate)
        .op("ButtonAction", &VelkButton::ButtonAction)
        .op("OpenUrl", &VelkButton::OpenUrl)
        .op("FbLike", &VelkButton::FbLike)
        .op("GameLink", &VelkButton::GameLink);
}

namespace {

// With no sender given, the event carries a default Sender, as the sound and time actions use it.
void raiseIfHeard(VelkEvent& event, const Sender& sender = {}) {
    if (event.hasHandlers()) event.raise(sender, EventArgs{});
}

// A link from content/settings.json's "links"; an empty one is logged and not opened.
void openSetting(const char* key) {
    // A missing key and an empty entry are treated alike: one error is logged and nothing opens.
    const auto& links = engine::Application::settings().links;
    auto it = links.find(key);
    if (it == links.end() || it->second.empty()) {
        engine::log::error(std::string("no link '") + key + "' in the content settings");
        return;
    }
    engine::LinkOpener::open(it->second);
}

}  // namespace

void VelkButton::onEnable() {
    // Despite its name, the handler is bound to the release, so pressing alone does not start the
    // action.
    subscribe(buttonUp, &VelkButton::onButtonDown);
}

void VelkButton::onPointerDown(const engine::PointerEvent&) {
    if (object()->activeInHierarchy()) raiseIfHeard(buttonDown, Sender(name()));
}

// Raises the release to the listeners, of which this button's own handler is one. A listener may
// destroy the button, so the flag is cleared through a handle and only if the button still exists.
void VelkButton::onPointerUp(const engine::PointerEvent&) {
    if (!object()->activeInHierarchy()) return;
    engine::Handle<VelkButton> self(this);
    releasing_ = true;
    raiseIfHeard(buttonUp, Sender(name()));
    if (self) releasing_ = false;
}

void VelkButton::onSubmit() {
    // Submitted from the keyboard, the button is released as a click would release it: the menus hear it.
    onPointerUp(engine::PointerEvent{});
}

void VelkButton::onButtonDown(const Sender& sender, const EventArgs&) {
    // The released button itself still acts when a listener ahead of it in the same release closed its
    // panel (the pause panel's "Resume"); any other button must be active to be reached by name.
    if (!object()->activeInHierarchy() && !releasing_) return;
    // The sender's text only has to contain this button's name: a release of "PlayAgain" also
    // reaches an active button named "Play".
    if (sender.text().find(name()) == std::string::npos) return;
    // At once when there is no delay: a button whose release closes its own panel (a listener of the same
    // release switching it off) would otherwise lose its pending action, click and all.
    if (DelayInAction <= 0) return ButtonAction();
    engine::Handle<VelkButton> self(this);
    schedule(
        [self] {
            // The button may be gone when the delay ends; the handle then yields null and the
            // action is dropped.
            if (VelkButton* b = self.get()) b->ButtonAction();
        },
        DelayInAction);
}

void VelkButton::onButtonUp(const Sender&, const EventArgs&) {}

void VelkButton::ButtonAction() {
    // The click is raised before the action, which may itself mute the sound or load another
    // scene.
    if (canVibrate) raiseIfHeard(VelkEvents::PlaySingleShotSound, Sender("Click"));
    if (perform() && canVibrate) Vibration::Vibrate(5);
}

// Returns false when a needed object is not set or a number does not parse, and true otherwise;
// false only suppresses the vibration.
bool VelkButton::perform() {
    // Logs what is absent and returns false, so a case can return its result directly. If no name
    // is registered for the type, its number is printed.
    auto missing = [&](const char* what) {
        const auto* names = engine::Registry::instance().enumNames(typeid(ButtonType));
        const auto index = static_cast<std::size_t>(SelectedButtonType);
        std::string type = names && index < names->size() ? (*names)[index] : std::to_string(index);
        engine::log::error(name() + ": a " + type + " button needs " + what);
        return false;
    };
    // May be null, so the scene cases test it first; without it they load nothing and still return
    // true.
    auto* scenes = world().service<engine::SceneManager>();
    switch (SelectedButtonType) {
        // Has no action of its own: listeners of the press and release events do the work, and
        // true lets the button vibrate.
        case ButtonType::EventGenerator:
            return true;
        case ButtonType::TargetActiveDeactiveParent:
            if (!ObjectToActivate) return missing("ObjectToActivate");
            ObjectToActivate->setActive(true);
            if (!ObjectToDeActivate) return missing("ObjectToDeActivate");
            ObjectToDeActivate->setActive(false);
            return true;
        case ButtonType::TargetActiveOnly:
            if (!ObjectToActivate) return missing("ObjectToActivate");
            ObjectToActivate->setActive(true);
            return true;
        case ButtonType::ScriptActive:
        case ButtonType::ScriptDisable:
            if (!behaviour) return missing("behaviour");
            // One case serves both types: the comparison is true for ScriptActive and false for
            // ScriptDisable.
            behaviour->setEnabled(SelectedButtonType == ButtonType::ScriptActive);
            return true;
        // stringValue is the key and levelToLoad the text stored under it; no scene is loaded
        // here.
        case ButtonType::SetPlayerPrefence:
            engine::log::info("pasing value " + levelToLoad);
            engine::prefs().setString(stringValue, levelToLoad);
            engine::log::info(engine::prefs().getString(stringValue));
            return true;
        case ButtonType::SetPlayerPrefenceInt: {
            int value = 0;
            const char* end = levelToLoad.data() + levelToLoad.size();
            auto r = std::from_chars(levelToLoad.data(), end, value);
            // The whole text must be one integer that fits an int: "42" is stored, while "", "4.2"
            // and "42x" are logged and leave the stored value untouched.
            if (levelToLoad.empty() || r.ec != std::errc() || r.ptr != end) {
                engine::log::error(name() + ": '" + levelToLoad + "' is not a whole number; '" + stringValue +
                                   "' not stored");
                return false;
            }
            engine::prefs().setInt(stringValue, value);
            return true;
        }
        case ButtonType::OpenUrl:
            OpenUrl();
            return true;
        case ButtonType::ApplicationQuit:
            engine::Application::quit();
            engine::log::info("Exit");
            return true;
        case ButtonType::LoadNextLevel:
            // The scene after the active one by index; the load is asynchronous.
            if (scenes) scenes->loadSceneAsync(scenes->activeSceneIndex() + 1);
            return true;
        case ButtonType::LoadLevel:
            if (scenes) scenes->loadSceneAsync(levelToLoad);
            return true;
        case ButtonType::LoadedLevel:
            // Loads the active scene again by its own name, starting it over.
            if (scenes) scenes->loadScene(scenes->activeSceneName());
            return true;
        case ButtonType::GamePaused:
            raiseIfHeard(VelkEvents::MuteSound);
            // Game time stands still until something sets the scale again, as the Gameresumed type
            // does.
            world().time().timeScale = 0;
            return true;
        case ButtonType::Gameresumed:
            raiseIfHeard(VelkEvents::playSound);
            // Sets normal speed outright; a different scale in force before the pause is not
            // restored.
            world().time().timeScale = 1;
            return true;
        case ButtonType::FbLike:
            FbLike();
            return true;
        case ButtonType::StopMusic:
            // The same event as in GamePaused, but time keeps running.
            raiseIfHeard(VelkEvents::MuteSound);
            return true;
        case ButtonType::StartMusic:
            raiseIfHeard(VelkEvents::playSound);
            return true;
        case ButtonType::PramoteGame:
            GameLink();
            return true;
        case ButtonType::OpenReview: {
            const auto& links = engine::Application::settings().links;
            auto it = links.find("storePagePrefix");
            // The built-in prefix is used only when the settings have no such key. The
            // application's identifier is appended to either one.
            std::string prefix = it == links.end() ? "market://details?id=" : it->second;
            engine::LinkOpener::open(prefix + engine::Application::identifier());
            return true;
        }
        case ButtonType::VelkActionScriptCall:
            // VelkAction components compare this text with their ScriptName, so it must match
            // exactly.
            raiseIfHeard(VelkEvents::VelkActionCall, Sender(velkActionScriptIDName));
            return true;
        case ButtonType::VelkTweenScriptCall:
            raiseIfHeard(VelkEvents::VelkTweenCall, Sender(velkActionScriptIDName));
            return true;
    }
    // Each case above returns, so this is reached only by a value that has no case; it counts as
    // done.
    return true;
}

// The event is raised whether or not a link was opened, since openSetting() does not report back.
void VelkButton::OpenUrl() {
    openSetting("developerPage");
    raiseIfHeard(VelkEvents::OpenMoreGames);
}

void VelkButton::FbLike() {
    openSetting("socialPage");
}

void VelkButton::GameLink() {
    openSetting("promotedGame");
}

}  // namespace game
