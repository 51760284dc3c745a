/*
 * Draws the playback bar from a PlaybackState and turns a screen point into an action or a place
 * on the timeline. Both directions find the bar's parts by object name in the world, and a part
 * that is absent is skipped. Nothing is kept between calls, so show must be called again whenever
 * the state changes.
 */
#include "game/replays/ReplayControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace game {

namespace {

// The order matters where buttons overlap: hitAt takes the first match.
constexpr std::pair<const char*, ReplayAction> kButtons[] = {
    {"ReplayPause", ReplayAction::TogglePause},
    {"ReplayStepBack", ReplayAction::StepBack},
    {"ReplayStepForward", ReplayAction::StepForward},
    {"ReplaySlow", ReplayAction::Slower},
    {"ReplayFast", ReplayAction::Faster},
    {"ReplayRestart", ReplayAction::Restart},
    {"ReplayExit", ReplayAction::Exit},
};

void setText(engine::World& w, const char* name, const std::string& s) {
    if (engine::Object* o = w.find(name))
        if (auto* t = o->getComponent<engine::UiText>()) t->text = s;
}

const char* speedText(ReplaySpeed s) {
    return s == ReplaySpeed::Half ? "1/2x" : s == ReplaySpeed::Double ? "2x" : "1x";
}

}  // namespace

engine::Object* findInTree(engine::Object* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    engine::Transform& t = root->transform();
    // Goes down each child's whole branch before the next child, so a deep match under the first
    // child wins over a direct second child of the same name.
    for (int i = 0; i < t.childCount(); ++i)
        if (engine::Object* found = findInTree(t.child(i)->object(), name)) return found;
    return nullptr;
}

std::string ReplayControls::clockText(double seconds) {
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 just as
    // negative times do.
    if (!(seconds > 0)) seconds = 0;
    const int minutes = static_cast<int>(seconds / 60);
    char buf[32];
    // 75.5 s is 1 minute and 15.5 s, printed "1:15.50". The width of 5 includes the point and
    // decimals, so 5.5 s is padded to "05.50".
    std::snprintf(buf, sizeof buf, "%d:%05.2f", minutes, seconds - minutes * 60.0);
    return buf;
}

void ReplayControls::show(engine::World& w, const PlaybackState& s) {
    setText(w, "ReplayClock", clockText(s.time) + " / " + clockText(s.duration));
    setText(w, "ReplaySpeedValue", s.paused ? "paused" : speedText(s.speed));
    setText(w, "ReplayPauseLabel", s.paused ? "Play" : "Pause");
    setText(w, "ReplayTitle", "Replay: " + s.level + (s.rider.empty() ? "" : "  ·  " + s.rider));
    if (engine::Object* o = w.find("ReplayTimelineFill"))
        if (auto* img = o->getComponent<engine::UiImage>())
            img->setFillAmount(s.duration > 0 ? static_cast<float>(s.time / s.duration) : 0.0f);
}

ReplayControls::Hit ReplayControls::hitAt(const engine::World& w, engine::Vec2 p) {
    Hit hit;
    for (auto [name, action] : kButtons)
        if (engine::Object* o = w.find(name))
            if (auto* r = o->getComponent<engine::UiRect>(); r && r->contains(p)) {
                hit.action = action;
                return hit;
            }
    // Reached only when no button was hit, so a Hit never holds both an action and a fraction.
    if (engine::Object* o = w.find("ReplayTimeline"))
        if (auto* r = o->getComponent<engine::UiRect>(); r && r->contains(p)) {
            engine::ScreenRect rect = r->screenRect();
            // On a bar that starts at x 200 and is 400 wide, a press at 300 gives 0.25. A bar
            // without width gives 0 and avoids the division.
            hit.seekFraction =
                rect.width > 0 ? std::clamp((p.x - rect.x) / double(rect.width), 0.0, 1.0) : 0.0;
        }
    return hit;
}

}  // namespace game
