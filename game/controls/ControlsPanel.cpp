/*
 * Lets the player rebind the riding keys by a small two-state exchange. A click on a bind button
 * records the action and slot and starts waiting; onUpdate then looks for a key press and hands it
 * to take, which cancels, refuses or stores it. The labels are rebuilt from the bindings and the
 * waiting state, so refresh has to follow a change to either.
 */
#include "game/controls/ControlsPanel.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

namespace game {

using engine::Key;

namespace {

const char* const kActionNames[kRideActionCount] = {"Throttle", "Brake", "LeanForward", "LeanBack"};
constexpr const char* kHint = "Choose a key to change it";

// Builds the name shared by a button and its label: action 0 in slot 1 gives "SecondThrottle", and
// refresh adds "Label" to find the text. The scene's objects must carry exactly these names.
std::string buttonName(int action, int slot) {
    // No name holds another: a button acts on every release whose name contains its own.
    return std::string(slot == 0 ? "Bind" : "Second") + kActionNames[action];
}

}  // namespace

void ControlsPanel::onEnable() {
    Velk::onEnable();
    // Loaded afresh on each enable, so the page shows what is stored rather than what it held when
    // last open.
    bindings_ = KeyBindings::load(engine::prefs());
    waiting_ = false;
    refresh();
    say(kHint);
}

void ControlsPanel::onDisable() {
    waiting_ = false;
    Velk::onDisable();
}

void ControlsPanel::say(const std::string& text) {
    if (engine::UiText* t = message.get()) t->text = text;
}

void ControlsPanel::refresh() {
    for (engine::UiText* t : object()->getComponentsInChildren<engine::UiText>(true)) {
        const std::string& name = t->object()->name();
        for (int a = 0; a < kRideActionCount; ++a)
            for (int s = 0; s < kKeySlots; ++s) {
                if (name != buttonName(a, s) + "Label") continue;
                // Only the slot being asked for shows "?"; the others keep their key titles.
                const bool asking = waiting_ && static_cast<int>(action_) == a && slot_ == s;
                t->text = asking ? "?" : KeyBindings::keyTitle(bindings_.key(static_cast<RideAction>(a), s));
            }
    }
}

void ControlsPanel::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string* name = sender.textValue();
    // A click can arrive while the page is hidden, and must not start a wait there.
    if (!name || !object()->activeInHierarchy()) return;
    if (*name == "ResetKeys") {
        bindings_.reset(engine::prefs());
        waiting_ = false;
        refresh();
        say("Back to the arrows and W, A, S, D");
        return;
    }
    for (int a = 0; a < kRideActionCount; ++a)
        for (int s = 0; s < kKeySlots; ++s) {
            if (*name != buttonName(a, s)) continue;
            // Clicking another bind button during a wait simply moves the wait to that slot.
            waiting_ = true;
            action_ = static_cast<RideAction>(a);
            slot_ = s;
            refresh();
            say(std::string("Press a key for ") + KeyBindings::actionTitle(action_));
            return;
        }
}

void ControlsPanel::onUpdate() {
    if (!waiting_) return;
    const engine::Input* in = world().service<engine::Input>();
    if (!in || !in->anyKeyDown()) return;
    // The scan starts at 1, leaving out key value 0. If several keys go down in one frame, the
    // lowest value is taken and the rest are ignored.
    for (std::size_t k = 1; k < engine::kKeyCount; ++k)
        if (in->getKeyDown(static_cast<Key>(k))) return take(static_cast<Key>(k));
}

void ControlsPanel::take(Key key) {
    // Tested before bind, so Escape cancels here and never reaches a slot.
    if (key == Key::Escape) {
        waiting_ = false;
        refresh();
        say(kHint);
        return;
    }
    std::string refusal;
    // On refusal waiting_ stays true and the action and slot are kept, so the next press tries the
    // same slot again.
    if (!bindings_.bind(action_, slot_, key, engine::prefs(), &refusal)) {
        say(refusal + ": press another key");
        return;
    }
    waiting_ = false;
    refresh();
    say(std::string(KeyBindings::actionTitle(action_)) + ": " + KeyBindings::keyTitle(key));
}

VELK_REFLECT(ControlsPanel, Velk) {
    t.field("message", &ControlsPanel::message);
}

}  // namespace game
