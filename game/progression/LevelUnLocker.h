#pragma once
// A level button's number, lock overlay and stars, from the "Level_" keys and the key of its own name.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class LevelUnLocker : public engine::Behaviour {
  public:
    engine::Handle<engine::Object> lockButton;
    engine::Handle<engine::UiText> levelCount;
    engine::Handle<engine::UiImage> buttonImage;
    std::vector<engine::Handle<engine::Object>> Stars;

    void onEnable() override;
    void ShowStars();
    int awarded() const { return awardedStars; }

  private:
    int awardedStars = 0;
};

}  // namespace game
