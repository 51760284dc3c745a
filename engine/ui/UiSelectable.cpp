/*
 * Decides whether a control takes input and which colour it shows; the disabled colour wins over
 * the pressed one, so a control that gets blocked while held down is tinted as disabled.
 */
#include "engine/ui/UiSelectable.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

VELK_REFLECT(UiSelectable, engine::Component) {
    t.field("interactable", &UiSelectable::interactable);
    t.field("normalColor", &UiSelectable::normalColor);
    t.field("pressedColor", &UiSelectable::pressedColor);
    t.field("disabledColor", &UiSelectable::disabledColor);
}

bool UiSelectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(*object());
}

Color UiSelectable::tint() const {
    if (!isInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

}  // namespace engine
