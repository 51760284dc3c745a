/*
 * Registers HubEar in a single source file, so tests can share the header.
 */
#include "tests/game/uikit/UiKitFixture.h"

#include "engine/core/Reflection.h"

namespace uikit_test {

VELK_REGISTER_AT_START(HubEar)
VELK_REFLECT(HubEar, game::Velk) {}

}  // namespace uikit_test
