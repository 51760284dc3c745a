#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiBinding.h"

namespace engine {

// Scene-bound calls for the pointer events that reach its object: the down, the up (wherever the pointer
// is lifted) and the click (down and up on the same widget). Hold-to-act controls bind down and up.
class UiEventTrigger : public Component {
  public:
    std::vector<UiBinding> pointerDown;
    std::vector<UiBinding> pointerUp;
    std::vector<UiBinding> click;
};

}  // namespace engine
