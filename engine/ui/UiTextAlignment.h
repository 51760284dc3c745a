#pragma once
// Where a text sits in its rectangle, for the UI component and the draw list alike: rows top to bottom,
// columns left to right, so value / 3 is the row and value % 3 the column.
#include <cstdint>

namespace engine {

enum class UiTextAlignment : std::uint8_t {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

}  // namespace engine
