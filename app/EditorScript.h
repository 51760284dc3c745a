#pragma once
// The automation script's editor lines ("at T editor VERB ..."), so a test or a tool builds, rides and
// saves a level without a mouse:
//   editor new WORLD                 an empty course of Airport, Jungle or Water
//   editor open SCENE                a copy of a built-in level, or a player's level (My_...)
//   editor point X Y                 adds a ground point; move-point I X Y, delete-point I, round I, sharp I,
//                                    gap I (no ground after point I), close-gap I
//   editor place KIND X Y            Start, CheckPoint, Finish, FallZone, Obstacle, MovingObstacle, Coins or
//                                    Prop:TEMPLATE; items are numbered 1, 2, ... in the order placed
//   editor move ID X Y | rotate ID DEG | scale ID SX SY | copy ID DX DY | delete ID | param ID KEY VALUE
//   editor grid STEP | undo | redo | name TEXT | author TEXT
//   editor ride [X]                  rides it now, from the start or from the checkpoint nearest X
//   editor save                      saves it under levels/ in the save folder
//   editor back                      back to the editor scene
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace velk {

class EditorScript {
  public:
    // Whether the words after "editor" make a line; the reason when not.
    static bool check(const std::vector<std::string>& words, std::string& error);
    // Carries a checked line out; false with the reason when it cannot be (no such point, no start to ride).
    static bool apply(const std::string& line, engine::World& world, std::string& error);
};

}  // namespace velk
