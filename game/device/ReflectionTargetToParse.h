#pragma once
// A sample behaviour with a few tunable numbers and a switch, to try the developer sliders on.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

class ReflectionTargetToParse : public engine::Behaviour {
  public:
    std::int32_t integer = 3;
    std::int32_t integer2 = 4;
    std::int32_t integer3 = 6;
    float float1 = 0.2f;
    float float2 = 0.5f;
    float float3 = 0.7f;
    bool boolVal = false;
};

}  // namespace game
