/*
 * Registers the sample behaviour's numbers and switch under their member names, which lets them be
 * found and set by name.
 */
#include "game/device/ReflectionTargetToParse.h"

#include "engine/core/Reflection.h"

namespace game {

// ReflectionSetiings walks the registered fields, so a member left out here gets no slider.
VELK_REFLECT(ReflectionTargetToParse, engine::Behaviour) {
    t.field("integer", &ReflectionTargetToParse::integer)
        .field("integer2", &ReflectionTargetToParse::integer2)
        .field("integer3", &ReflectionTargetToParse::integer3)
        .field("float1", &ReflectionTargetToParse::float1)
        .field("float2", &ReflectionTargetToParse::float2)
        .field("float3", &ReflectionTargetToParse::float3)
        .field("boolVal", &ReflectionTargetToParse::boolVal);
}

}  // namespace game
