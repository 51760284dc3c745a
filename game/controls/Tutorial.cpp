#include "game/controls/Tutorial.h"

#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Scalar.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/controls/KeyBindings.h"
#include "game/core/PrefKeys.h"
#include "game/core/ReplayStart.h"
#include "game/core/VelkEvents.h"

namespace game {

namespace {
// Each tap adds this much; more than kTapsFull starts the ride, so the second tap does.
constexpr float kTapStep = 4;
// One tap brings the count to 4, two thirds of the fill; the second brings it to 8, past the
// threshold.
constexpr float kTapsFull = 6;
// A stored count of 0 or 1 shows the tutorial; from 2 on the ride starts at once.
constexpr int kLoadsWithTutorial = 2;
constexpr const char* kTouchHint = "Tap twice to start";
constexpr const char* kDesktopHint = "Click or press Space twice to start";
// The level's lines on the keys start so while they name the first keys.
constexpr std::string_view kDefaultKeysStart = "Up or W: throttle";

// The first two lines, naming the player's keys; the lines after them stay.
std::string withPlayersKeys(const std::string& lines, const KeyBindings& keys) {
    // Finds the end of the second line. The rest keeps its leading newline, so the third line
    // stays on its own; with fewer than two newlines there is no rest to keep.
    std::size_t cut = lines.find('\n');
    if (cut != std::string::npos) cut = lines.find('\n', cut + 1);
    const std::string rest = cut == std::string::npos ? "" : lines.substr(cut);
    return keys.keysOf(RideAction::Throttle) + ": throttle    " + keys.keysOf(RideAction::Brake) +
           ": brake\n" + keys.keysOf(RideAction::LeanBack) + ": lean back    " +
           keys.keysOf(RideAction::LeanForward) + ": lean forward" + rest;
}
}  // namespace

void Tutorial::onCreate() {
    GameRestart = false;
}

void Tutorial::onEnable() {
    subscribe(VelkEvents::OnGameStart, &Tutorial::OnGameStart);
}

void Tutorial::onDisable() {
    unsubscribeAll();
}

void Tutorial::onStart() {
    if (!GameRestart) {
        if (ReplayStart::tutorialsShown() < kLoadsWithTutorial) {
            if (engine::Object* c = TutorialContainer.get()) {
                c->setActive(true);
                if (desktop) sayDesktopHint(*c);
            }
        } else {
            VelkEvents::OnGameStart.raise();
        }
    }
    Check();
}

// Several presses in the same frame count as one tap. Without an input service no taps arrive,
// though the fill is still written.
void Tutorial::onUpdate() {
    const engine::Input* in = world().service<engine::Input>();
    // On a desktop Return, Space and a pad's A stand in for a finger, as the mouse does.
    const bool tapped =
        in && (in->pointerDown() ||
               (desktop && (in->getKeyDown(engine::Key::Return) || in->getKeyDown(engine::Key::Space) ||
                            in->getPadButtonDown(engine::PadButton::A))));
    if (tapped) tapCount += kTapStep;
    // The tap count is never lowered, so each further update would raise the event again; the
    // handler's deactivating of this object is what ends the wait.
    if (tapCount > kTapsFull) VelkEvents::OnGameStart.raise();
    if (engine::UiImage* fill = progressFill.get()) fill->setFillAmount(tapCount / kTapsFull);
}

// Also runs when something else raises the event, so the tutorial closes then too.
void Tutorial::OnGameStart(const Sender&, const EventArgs&) {
    GameRestart = false;
    if (engine::Object* hud = HudMenu.get()) hud->setActive(true);
    object()->setActive(false);
}

void Tutorial::sayDesktopHint(engine::Object& container) {
    // Read from the store afresh, so the hint names the keys as saved when the level starts.
    const KeyBindings keys = KeyBindings::load(engine::prefs());
    const bool ownKeys = !(keys == KeyBindings::defaults());
    for (engine::UiText* t : container.getComponentsInChildren<engine::UiText>(true)) {
        if (t->text == kTouchHint) t->text = kDesktopHint;
        // A player who chose other keys is told those.
        if (ownKeys && t->text.starts_with(kDefaultKeysStart)) t->text = withPlayersKeys(t->text, keys);
    }
}

// The addition stops at the largest int. Wrapping round to a negative count would bring the
// tutorial back.
void Tutorial::Check() {
    auto& p = engine::prefs();
    p.setInt(PrefKeys::AlreadyShownCount,
             engine::mathf::saturatingAdd(
                 p.getInt(PrefKeys::AlreadyShownCount, PrefKeys::DefaultAlreadyShownCount), 1));
}

VELK_REFLECT(Tutorial, Velk) {
    t.field("HudMenu", &Tutorial::HudMenu)
        .field("TutorialContainer", &Tutorial::TutorialContainer)
        .field("progressFill", &Tutorial::progressFill)
        .field("rotateSpeed", &Tutorial::rotateSpeed)
        .field("rotationBounds", &Tutorial::rotationBounds)
        .field("fillSpeed", &Tutorial::fillSpeed)
        .op("Check", &Tutorial::Check)
        .op("StartGame", &Tutorial::StartGame);
}

}  // namespace game
