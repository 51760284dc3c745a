/*
 * Turns a drag of the knob into a pair of axis values that readers take from the static axis.
 * Activation fixes the range and the axes in use, the first frame records where the knob rests,
 * and each drag or lift then measures the rest again, places the knob and publishes its offset.
 * Because axis is static, several knobs would share it and the last one moved would win.
 */
#include "game/controls/JoystickController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Screen.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"

namespace game {

VELK_ENUM(AxisOption, "Both", "OnlyHorizontal", "OnlyVertical")

void JoystickController::CreateVirtualAxes() {
    // An axis left out here keeps an offset of 0 in onDrag, so the knob cannot leave its rest line
    // in that direction.
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
}

void JoystickController::onEnable() {
    CreateVirtualAxes();
    // A screen 1920 pixels wide gives 240 pixels each way, replacing whatever value the scene gave
    // the field.
    MovementRange = engine::Screen::width() / 8;
}

void JoystickController::onStart() {
    if (auto* rect = object()->getComponent<engine::UiRect>()) {
        restAnchored_ = rect->anchoredPosition;
        engine::Vec2 p = rect->pivotScreenPosition();
        m_StartPos = {p.x, p.y, 0};
    } else {
        m_StartPos = object()->transform().position();
    }
}

// Puts the knob at its rest anchor just long enough to read the screen position there, then puts
// it back. Without a UiRect the position taken in onStart stays in force.
void JoystickController::findRest() {
    // The panel holding the knob may have slid since the first frame: the rest is where the knob rests now.
    if (auto* rect = object()->getComponent<engine::UiRect>()) {
        const engine::Vec2 knob = rect->anchoredPosition;
        rect->anchoredPosition = restAnchored_;
        const engine::Vec2 p = rect->pivotScreenPosition();
        rect->anchoredPosition = knob;
        m_StartPos = {p.x, p.y, 0};
    }
}

void JoystickController::placeKnob(engine::Vec3 position) {
    if (auto* rect = object()->getComponent<engine::UiRect>())
        rect->setPivotScreenPosition({position.x, position.y});
    else
        object()->transform().setPosition(position);
}

void JoystickController::onDrag(const engine::PointerEvent& e) {
    findRest();
    const float range = static_cast<float>(MovementRange);
    float dx = 0, dy = 0;
    // Whole pixels, each axis limited on its own: with a range of 240 an offset of 300.7 becomes
    // 240 and -12.9 becomes -12.
    if (m_UseX) dx = std::clamp(std::trunc(e.position.x - m_StartPos.x), -range, range);
    if (m_UseY) dy = std::clamp(std::trunc(e.position.y - m_StartPos.y), -range, range);
    const engine::Vec3 knob{m_StartPos.x + dx, m_StartPos.y + dy, m_StartPos.z};
    placeKnob(knob);
    UpdateVirtualAxes(knob);
}

void JoystickController::onPointerUp(const engine::PointerEvent&) {
    findRest();
    placeKnob(m_StartPos);
    UpdateVirtualAxes(m_StartPos);
}

void JoystickController::UpdateVirtualAxes(engine::Vec3 p) {
    // A screen narrower than 8 pixels gives a range of 0, which must not become the divisor.
    const float range = MovementRange != 0 ? static_cast<float>(MovementRange) : 1;
    axis = {(p.x - m_StartPos.x) / range, (p.y - m_StartPos.y) / range};
    displayAxis = axis;
}

VELK_REFLECT(JoystickController, engine::Behaviour) {
    t.field("MovementRange", &JoystickController::MovementRange)
        .field("axesToUse", &JoystickController::axesToUse)
        .field("movementDivder", &JoystickController::movementDivder);
}

}  // namespace game
