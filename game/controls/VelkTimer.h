#pragma once
// A small countdown widget: a container with a number and a fill image that counts a given number of
// seconds down (or up, with isInverse) and hides itself at the end.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class VelkTimer : public Velk {
  public:
    engine::Handle<engine::Object> Container;
    engine::Handle<engine::UiText> Count;
    engine::Handle<engine::UiImage> fillImage;
    float LifeTime = 0;  // an editor field; the duration is what StartTimer is given
    float startTime = 0;
    float EndTime = 0;
    float totalSeconds = 0;
    bool isInverse = false;  // false: the fill runs 1 to 0 and the number down; true: 0 to 1 and up
    std::string Notes =
        " call VelkTimer XTimer.StartTimer( life time ) \n use isInverse ,for 0 to 1 ,instead "
        "1 to 0 fill amount";

    // Replaces the base step: the timer does not hear button releases.
    void onEnable() override;
    void onUpdate() override;

    void StartTimer(float lifeTime);
    void DisableContainer();
};

}  // namespace game
