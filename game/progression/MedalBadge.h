#pragma once
// A medal's disc: hidden without a medal, else in the medal's colour with its initial.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/progression/Medals.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class MedalBadge : public engine::Behaviour {
  public:
    engine::Handle<engine::UiImage> face;
    engine::Handle<engine::UiText> letter;

    void show(Medal medal);
    Medal shown() const { return shown_; }

  private:
    Medal shown_ = Medal::None;
};

}  // namespace game
