#include "engine/ui/UiMeshEffect.h"

#include "engine/core/Reflection.h"

namespace engine {

// Registered so that effects of the game can name it as their base.
VELK_REFLECT(UiMeshEffect, engine::Behaviour) {}

}  // namespace engine
