/*
 * Registers the trigger's three binding lists with reflection under the names of their fields.
 */
#include "engine/ui/UiEventTrigger.h"

#include "engine/core/Reflection.h"

namespace engine {

VELK_REFLECT(UiEventTrigger, engine::Component) {
    t.field("pointerDown", &UiEventTrigger::pointerDown);
    t.field("pointerUp", &UiEventTrigger::pointerUp);
    t.field("click", &UiEventTrigger::click);
}

}  // namespace engine
