/*
 * Init builds the tween's id from the current game time; CopyTween takes over another tween's
 * timing, ease and type but leaves the id alone.
 */
#include "game/uikit/BaseTweenObject.h"

#include <sstream>

#include "engine/time/Time.h"

namespace game {

void BaseTweenObject::Init(const engine::Time& time) {
    std::ostringstream s;
    s << static_cast<float>(time.time);
    id_ = "tween" + s.str();
}

void BaseTweenObject::CopyTween(const BaseTweenObject& other) {
    totalTime = other.totalTime;
    delay = other.delay;
    ease = other.ease;
    tweenType_ = other.tweenType_;
}

}  // namespace game
