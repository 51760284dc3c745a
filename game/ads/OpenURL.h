#pragma once
// A button's link: bound to the button's click in the scene with the link as its argument.
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class OpenURL : public engine::Behaviour {
  public:
    void openURL(const std::string& url);
};

}  // namespace game
