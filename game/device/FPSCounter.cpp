/*
 * Counts frames against real time and, when a half-second period has run out, turns the count into
 * a rate and rewrites the text component looked up at start. Acceleration and screen size are
 * sampled at that same moment, so the whole read-out changes together and stands still in between.
 * In a build with enough scenes the object switches itself off as soon as it is enabled.
 */
#include "game/device/FPSCounter.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiText.h"

namespace game {

namespace {
std::string fill(std::string pattern, int fps) {
    const std::string slot = "{0}";
    // Only the first slot is filled; a pattern without one comes back unchanged.
    if (auto at = pattern.find(slot); at != std::string::npos)
        pattern.replace(at, slot.size(), std::to_string(fps));
    return pattern;
}
// Numbers and vectors in the engine's one readable form, as logs and dumps show them.
std::string text(const engine::Value& v) {
    return v.text();
}
}  // namespace

std::string FPSCounter::readout(int fps, engine::Vec3 a, int w, int h) {
    return fill(display, fps) + "  Y:   " + text(a.y) + "\nres  " + std::to_string(w) + " x " +
           std::to_string(h) + " \n X:    " + text(a.x) + "\n " + text(a);
}

void FPSCounter::onEnable() {
    const auto* scenes = world().service<engine::SceneManager>();
    if (scenes && scenes->sceneCount() >= kMaxTestBuildScenes) object()->setActive(false);
}

void FPSCounter::onStart() {
    m_FpsNextPeriod = world().time().realTime + fpsMeasurePeriod;
    m_Text = getComponent<engine::UiText>();
    if (!m_Text) engine::log::warning("FPSCounter on '" + object()->name() + "' has no text to write to");
}

void FPSCounter::onUpdate() {
    ++m_FpsAccumulator;
    const double now = world().time().realTime;
    if (now <= m_FpsNextPeriod) return;
    // The divisor is the nominal period, not the time that really passed: 20 counted frames give
    // 20 / 0.5 = 40.
    m_CurrentFps = static_cast<int>(m_FpsAccumulator / fpsMeasurePeriod);
    m_FpsAccumulator = 0;
    // Stepping from the due time, not from now, keeps a late frame from shifting the periods after
    // it.
    m_FpsNextPeriod += fpsMeasurePeriod;
    const engine::Input* in = world().service<engine::Input>();
    const engine::Vec3 a = in ? in->acceleration() : engine::Vec3{};
    if (engine::UiText* t = m_Text.get())
        t->text = readout(m_CurrentFps, a, engine::Screen::width(), engine::Screen::height());
}

VELK_REFLECT(FPSCounter, engine::Behaviour) {}

}  // namespace game
