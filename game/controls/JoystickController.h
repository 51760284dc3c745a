#pragma once
// An on-screen joystick knob: it follows a drag within a square around its rest position, returns when the
// finger lifts, and publishes its offset as a two-axis value in -1..1. Positions are screen pixels.
#include "engine/core/Behaviour.h"
#include "engine/math/Vec.h"

namespace game {

enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

class JoystickController : public engine::Behaviour {
  public:
    using AxisOption = game::AxisOption;

    int MovementRange = 100;  // pixels each way; set from the screen's width on activation
    AxisOption axesToUse = AxisOption::Both;
    int movementDivder = 15;  // declared; not used
    static inline engine::Vec2 axis{0, 0};
    engine::Vec2 displayAxis{0, 0};

    void onEnable() override;
    void onStart() override;
    void onDrag(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onPointerDown(const engine::PointerEvent&) override {}

    void UpdateVirtualAxes(engine::Vec3 position);
    void CreateVirtualAxes();
    engine::Vec3 restPosition() const { return m_StartPos; }

  private:
    void placeKnob(engine::Vec3 position);
    void findRest();
    engine::Vec3 m_StartPos;
    engine::Vec2 restAnchored_{0, 0};
    bool m_UseX = true;
    bool m_UseY = true;
};

}  // namespace game
