#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// What buttons and sliders share: whether they take input, and the tint of the graphic on their object
// for each state. The event system marks a selectable pressed between the pointer's down and up.
class UiSelectable : public Component {
  public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, enabled, on an active object, and no canvas group above forbids it.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    void setPressed(bool p) { pressed_ = p; }
    Color tint() const;

    void onDisable() override { pressed_ = false; }

  protected:
    UiSelectable() = default;

  private:
    bool pressed_ = false;
};

}  // namespace engine
