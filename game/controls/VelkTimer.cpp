/*
 * Shows a container for a given time with a running number and fill. Starting records the start
 * and end on the engine's clock and schedules the hiding; each update then works out the display
 * from the clock alone, so uneven frames add up no error.
 */
#include "game/controls/VelkTimer.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {

void VelkTimer::onEnable() {
    DisableContainer();
}

void VelkTimer::StartTimer(float lifeTime) {
    totalSeconds = lifeTime;
    startTime = static_cast<float>(time().time);
    EndTime = startTime + totalSeconds;
    if (engine::Object* c = Container.get()) c->setActive(true);
    // A restart while running leaves the first run's hide in place: it still comes at the first run's end.
    invoke("DisableContainer", lifeTime);
}

// StartTimer schedules this by its name in a string, so a rename must change that string too.
void VelkTimer::DisableContainer() {
    if (engine::Object* c = Container.get()) c->setActive(false);
}

void VelkTimer::onUpdate() {
    const float now = static_cast<float>(time().time);
    // Idle or finished timers stop here, as does a length of 0, which would otherwise be a divisor
    // below.
    if (!(now < EndTime)) return;
    const float t = (now - startTime) / (EndTime - startTime);
    // Four seconds into ten, t is 0.4: the number shows 6 with the fill at 0.6, or 4 and 0.4 when
    // inverse.
    const float shown = isInverse ? totalSeconds * t : totalSeconds - totalSeconds * t;
    if (engine::UiImage* fill = fillImage.get()) fill->setFillAmount(shown / totalSeconds);
    if (engine::UiText* count = Count.get()) count->text = std::to_string(engine::mathf::roundToInt(shown));
}

VELK_REFLECT(VelkTimer, Velk) {
    t.field("Container", &VelkTimer::Container)
        .field("Count", &VelkTimer::Count)
        .field("fillImage", &VelkTimer::fillImage)
        .field("LifeTime", &VelkTimer::LifeTime)
        .field("startTime", &VelkTimer::startTime)
        .field("EndTime", &VelkTimer::EndTime)
        .field("totalSeconds", &VelkTimer::totalSeconds)
        .field("isInverse", &VelkTimer::isInverse)
        .field("Notes", &VelkTimer::Notes)
        .op("StartTimer", &VelkTimer::StartTimer)
        .op("DisableContainer", &VelkTimer::DisableContainer);
}

}  // namespace game
