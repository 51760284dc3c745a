/*
 * Runs scene-bound calls by handing an operation name and one value to the reflection registry. A
 * binding without a target or a matching operation logs a warning and returns, so the rest of its
 * list still runs.
 */
#include "engine/ui/UiBinding.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

VELK_RECORD(UiBinding) {
    t.field("target", &UiBinding::target);
    t.field("op", &UiBinding::op);
    t.field("argument", &UiBinding::argument);
}

void UiBinding::invoke(const Value& eventValue) const {
    Component* c = target.get();
    if (!c) {
        log::warning("UI binding to '" + op + "' has no target (missing or destroyed)");
        return;
    }
    // The scene's own argument wins: with argument 5, a slider moved to 0.3 still passes 5.
    const Value& arg = argument.isNone() ? eventValue : argument;
    if (!Registry::instance().invoke(*c, op, arg))
        log::warning("UI binding: " + c->typeName() + " on '" + (c->object() ? c->object()->path() : "?") +
                     "' has no operation '" + op + "'");
}

void invokeBindings(const std::vector<UiBinding>& bindings, const Value& eventValue) {
    const std::vector<UiBinding> snapshot = bindings;
    for (const UiBinding& b : snapshot) b.invoke(eventValue);
}

}  // namespace engine
