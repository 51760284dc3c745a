#pragma once
// Textures described in a few numbers, so content can ask for a checkered road, planks or foliage
// without shipping image files. Every kind tiles seamlessly.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine::render {

enum class TextureKind : std::uint8_t {
    Checker,   // cells x cells squares of a and b
    Stripes,   // `cells` bands of a and b across u (axis 0) or v (axis 1)
    Noise,     // smooth value noise blending a and b, `cells` features across, a second octave on top
    Gradient,  // a at v = 0 to b at v = 1
};

struct TextureRecipe {
    TextureKind kind = TextureKind::Checker;
    int size = 64;  // pixels a side
    int cells = 8;
    int axis = 0;
    std::uint32_t seed = 1;
    Color a = Color::white();
    Color b{0.6f, 0.6f, 0.6f, 1};
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
};

TexturePtr buildTexture(const TextureRecipe& recipe);

}  // namespace engine::render
