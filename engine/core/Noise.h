#pragma once
// Two-dimensional gradient (Perlin) noise.

namespace engine {

// Smooth, deterministic noise in 0..1; 0.5 at every whole-number lattice point, repeats every 256 units.
float perlinNoise(float x, float y);

}  // namespace engine
