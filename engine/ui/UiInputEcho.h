#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

// A developer overlay: writes the keys held this frame into the UiText on its object, and shows a text
// that a scene-bound callback sends it (a button wired to "Show").
class UiInputEcho : public Behaviour {
  public:
    std::string prefix = "Keys:";
    void onUpdate() override;
    void Show(const std::string& message);

  private:
    std::string message_;
};

}  // namespace engine
