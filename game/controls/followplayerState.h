#pragma once

namespace game {

// Whether the follow camera tracks the bike.
enum class followplayerState { Stop = 0, Follow = 1 };

}  // namespace game
