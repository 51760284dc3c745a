#pragma once
// The engine's reflected types and asset loaders, registered from one explicit list.

namespace engine {

// Registers every component type, record and enumeration of the engine, and the asset loaders (templates,
// materials, textures, audio clips). Once per process; later calls do nothing. The app wiring calls it.
void registerTypes();

}  // namespace engine
