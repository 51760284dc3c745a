#pragma once
// A widget event bound in a scene file to a named operation of a component, e.g. a button's click to
// InputController.OnUpwardKeyPress. Scene fields: target, op, argument.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace engine {

class Component;

struct UiBinding {
    Handle<Component> target;
    std::string op;
    // Passed to the operation; when none, the event's own value goes instead (a slider's new value).
    Value argument;

    // Calls the operation through the reflection registry; a missing target or operation is logged.
    void invoke(const Value& eventValue = {}) const;
};

// Calls each binding in order. Works on a copy, so a binding may change or destroy the list's owner.
void invokeBindings(const std::vector<UiBinding>& bindings, const Value& eventValue = {});

}  // namespace engine

VELK_DECLARE_RECORD(engine::UiBinding)
