#include "engine/ui/UiButton.h"

#include "engine/core/Reflection.h"

namespace engine {

VELK_REFLECT(UiButton, engine::UiSelectable) {
    t.field("onClick", &UiButton::onClick);
}

bool UiButton::click() {
    if (!isInteractable()) return false;
    Handle<UiButton> self(this);
    invokeBindings(onClick);
    // A binding may have destroyed the button.
    if (self) clickHandlers.call();
    return true;
}

}  // namespace engine
