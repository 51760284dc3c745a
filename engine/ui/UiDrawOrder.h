#pragma once
#include <vector>

namespace engine {

class Object;
class World;

// The UI objects of a world in the order they are drawn, later ones on top: root canvases by sortOrder
// (equal orders in creation order), each canvas's tree depth first, a parent before its children and
// children in sibling order. Only enabled root canvases and objects active in the hierarchy; an object is
// listed when it is a canvas or has a UiRect. The renderer draws this list; the event system hit-tests it
// from the end.
class UiDrawOrder {
  public:
    static std::vector<Object*> collect(const World& world);
};

}  // namespace engine
