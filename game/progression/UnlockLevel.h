#pragma once
// A level button opened by a key of the scene's choosing: exactly 1 under PreLevelName opens it.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class UnlockLevel : public engine::Behaviour {
  public:
    engine::Handle<engine::Object> BlackImage;  // the locked overlay
    std::string PreLevelName;

    void onStart() override;
};

// Opens every level button that reads the "Level_" keys, in a build whose product name asks for it.
class AllLevelsUnlock : public engine::Behaviour {
  public:
    void onEnable() override;
};

}  // namespace game
