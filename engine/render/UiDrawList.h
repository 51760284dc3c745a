#pragma once
// Screen-space drawing, in pixels with the origin at the bottom left and y up, drawn in list order.
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTextAlignment.h"

namespace engine::render {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y is the bottom-left corner
};

enum class FillMethod : std::uint8_t {
    None,
    Horizontal,  // from the left edge
    Vertical,    // from the bottom edge
    Radial360,   // from the top, clockwise
};

enum class UiShape : std::uint8_t { Rect, RoundedRect, Ellipse };

struct UiImage {
    // Bottom-left, top-left, top-right, bottom-right: any parallelogram, so rotated widgets work.
    std::array<Vec2, 4> corners{};
    Color color = Color::white();
    TexturePtr texture;     // none draws a flat colour
    UiRect uv{0, 0, 1, 1};  // the part of the texture shown
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;  // 0..1
    // Horizontal from the right, vertical from the top, radial counter-clockwise.
    bool fillReverse = false;
    // Radial fills start this many quarter turns clockwise from the top (1: right, 2: bottom, 3: left).
    int fillQuarterTurns = 0;
    // Cut to a rounded rectangle or an ellipse inside the corners, with an antialiased edge that
    // fades over `softness` pixels. Radius and softness are in pixels.
    UiShape shape = UiShape::Rect;
    float radius = 0;
    float softness = 0;
    // Multiplied with `color` at each corner, in the order of `corners`: gradients and mesh effects.
    std::array<Color, 4> vertexColors{Color::white(), Color::white(), Color::white(), Color::white()};

    static UiImage rect(const UiRect& r, const Color& c = Color::white()) {
        UiImage im;
        im.corners = {Vec2{r.x, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height},
                      Vec2{r.x + r.width, r.y}};
        im.color = c;
        return im;
    }
};

struct UiText {
    std::string text;  // UTF-8; '\n' breaks lines
    UiRect rect;
    float fontSize = 24;  // pixels
    bool bold = false;
    Color color = Color::white();
    UiTextAlignment align = UiTextAlignment::MiddleCenter;
    bool wrap = false;  // break lines at the rectangle's width
    // Multiplied with `color` at the corners of the text's quad (bottom-left, top-left, top-right,
    // bottom-right): gradients over the glyphs.
    std::array<Color, 4> vertexColors{Color::white(), Color::white(), Color::white(), Color::white()};
};

using UiItem = std::variant<UiImage, UiText>;

struct UiDrawList {
    std::vector<UiItem> items;
    void add(UiImage image) { items.emplace_back(std::move(image)); }
    void add(UiText text) { items.emplace_back(std::move(text)); }
    void clear() { items.clear(); }
};

}  // namespace engine::render
