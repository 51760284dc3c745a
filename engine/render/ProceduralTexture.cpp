/*
 * Paints a recipe into RGBA bytes on the CPU and makes a texture of them. For each texel
 * buildTexture() asks mix() how far to go from colour a to colour b, blends the two and rounds to
 * bytes. Nothing random is involved: noise comes from hashing cell and seed, so the same recipe
 * gives the same pixels.
 */
#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::render {

namespace {

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// A lattice value in 0..1 from the cell and the seed; wraps at `period` so the texture tiles.
float lattice(int x, int y, int period, std::uint32_t seed) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 with period
    // 8 becomes 7. `period` must not be 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned on purpose: these products overflow, which wraps for unsigned types but is
    // undefined for signed ones.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits are kept because a float holds them exactly, so the result reaches both 0 and 1 and
    // never passes them.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

float valueNoise(float u, float v, int period, std::uint32_t seed) {
    float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Eases the fraction so the slope is zero at lattice points; plain linear blending would show
    // creases along the cells.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
    float c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// How much of colour b a texel shows, 0..1.
float mix(const TextureRecipe& r, int x, int y) {
    const int size = r.size, cells = std::max(1, r.cells);
    // Sampled at texel centres, so u and v stay strictly between 0 and 1 and cell numbers stay
    // below `cells`.
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
    switch (r.kind) {
        case TextureKind::Checker: {
            int cx = static_cast<int>(u * static_cast<float>(cells)),
                cy = static_cast<int>(v * static_cast<float>(cells));
            return static_cast<float>((cx + cy) % 2);
        }
        case TextureKind::Stripes: {
            float t = r.axis == 0 ? u : v;
            // Doubling gives `cells` pairs of bands, a first: 8 cells on 64 pixels make bands 4
            // pixels wide.
            return static_cast<float>(static_cast<int>(t * static_cast<float>(cells) * 2) % 2);
        }
        case TextureKind::Noise:
            // The weights add up to 1, which keeps the sum in 0..1. The second octave's period is
            // doubled along with its frequency, so it wraps at the same edges.
            return valueNoise(u, v, cells, r.seed) * 0.7f + valueNoise(u, v, cells * 2, r.seed + 1) * 0.3f;
        case TextureKind::Gradient:
            return v;
    }
    return 0;
}

}  // namespace

TexturePtr buildTexture(const TextureRecipe& recipe) {
    const int size = std::clamp(recipe.size, 1, 2048);
    TextureRecipe r = recipe;
    // mix() divides by r.size, so it must see the clamped size, not the one asked for.
    r.size = size;
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color c = Color::lerp(r.a, r.b, mix(r, x, y));
            std::uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = toByte(c.a);
        }
    return Texture::fromRgba(size, size, std::move(px), r.filter, r.wrap);
}

}  // namespace engine::render
