/*
 * Each enable decides whether the run can be saved and resets the button and caption to match. A
 * press then has the ReplayHost write the run and shows the outcome in the caption. Only the
 * enable step checks for a watched replay, so the press relies on the button having been hidden
 * then.
 */
#include "game/replays/SaveReplayButton.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "game/replays/ReplayHost.h"

namespace game {

void SaveReplayButton::onEnable() {
    Velk::onEnable();
    ReplayHost* host = world().service<ReplayHost>();
    const bool offered = host && !host->playback().watching;
    if (host && offered) host->levelFinished();
    if (engine::Object* b = button.get()) {
        b->setActive(offered);
        // A successful save switches this off, so a card shown again for another run needs it back
        // on.
        if (auto* ui = b->getComponent<engine::UiButton>()) ui->interactable = true;
    }
    if (engine::UiText* t = label.get()) t->text = "Save replay";
}

void SaveReplayButton::OnButtonClick(const Sender& sender, const EventArgs&) {
    engine::Object* b = button.get();
    // Presses of other buttons are told apart by the sender's text, and a hidden button is
    // ignored.
    if (sender.text() != "SaveReplay" || !b || !b->activeInHierarchy()) return;
    ReplayHost* host = world().service<ReplayHost>();
    if (!host) return;
    std::string savedAs, error;
    const bool saved = host->saveReplay(savedAs, error);
    if (saved)
        engine::log::info("replays: saved '" + savedAs + "'");
    else
        engine::log::error("replays: the run was not saved: " + error);
    if (engine::UiText* t = label.get()) t->text = saved ? "Saved" : "Not saved";
    // One file per run: a second press would only save the same run again. A failure may be tried again.
    if (auto* ui = b->getComponent<engine::UiButton>(); ui && saved) ui->interactable = false;
}

VELK_REFLECT(SaveReplayButton, Velk) {
    t.field("button", &SaveReplayButton::button).field("label", &SaveReplayButton::label);
}

}  // namespace game
