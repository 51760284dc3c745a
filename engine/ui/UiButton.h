#pragma once
#include <functional>
#include <vector>

#include "engine/ui/UiBinding.h"
#include "engine/ui/UiHandlers.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

// A button: a click (pointer down and up on it, or submit while selected) runs the scene's bindings in
// onClick, then the handlers code added.
class UiButton : public UiSelectable {
  public:
    std::vector<UiBinding> onClick;
    UiHandlers<> clickHandlers;

    // Clicks the button if it is interactable; false if it is not.
    bool click();
};

}  // namespace engine
