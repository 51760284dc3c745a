#pragma once
// Whether a scenery motion turns and moves the object about its own axes or the world's.
namespace game {

enum class Space { Self, World };

}  // namespace game
