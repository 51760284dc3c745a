#pragma once
// Makes a world's numbered level buttons from its first one, named prefix "_" number.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/math/Vec.h"

namespace game {

class LevelSelector;

class LevelButtonCreator : public engine::Behaviour {
  public:
    engine::Handle<engine::Object> FirstButton;
    int startingNumber = 0;
    int ObjToCreateCount = 20;  // buttons in all, the first included
    // As many buttons as the build holds levels of this world, from the first button's number on,
    // instead of ObjToCreateCount.
    bool countFromBuild = false;
    // Lays the copies out in rows of this many (0 leaves them where the first button is), this far apart.
    int gridColumns = 0;
    engine::Vec2 gridSpacing{0, 0};
    // The selector whose lock pass covers these buttons; they join its array for their world.
    engine::Handle<LevelSelector> Selector;

    void onStart() override;

  private:
    int levelsInBuild(const std::string& prefix, int first) const;
    bool DoOnce = false;
};

}  // namespace game
