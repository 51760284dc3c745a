#pragma once
// A tiling value-noise picture for the sky's clouds, made once at start-up.
#include <cstdint>
#include <vector>

namespace engine::render {

// `size` x `size` grey levels, one byte a pixel, seamless when repeated.
std::vector<std::uint8_t> makeCloudNoise(int size, std::uint32_t seed);

}  // namespace engine::render
