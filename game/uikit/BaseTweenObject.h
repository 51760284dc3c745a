#pragma once
// A small record describing a tween: duration, delay, curve and kind, with a run-time id.
#include <string>

#include "game/uikit/Ease.h"

namespace engine {
struct Time;
}

namespace game {

enum class TweenType : int32_t { TweenPosition = 0, TweenRotation = 1, TweenAlpha = 2 };

class BaseTweenObject {
  public:
    float totalTime = 0;
    float delay = 0;
    Ease ease = Ease::Linear;

    TweenType tweenType() const { return tweenType_; }
    void tweenType(TweenType t) { tweenType_ = t; }
    float startTime() const { return startTime_; }
    void startTime(float t) { startTime_ = t; }
    bool ended() const { return ended_; }
    void ended(bool e) { ended_ = e; }
    bool canStart() const { return canStart_; }
    void canStart(bool c) { canStart_ = c; }
    const std::string& id() const { return id_; }
    void id(std::string i) { id_ = std::move(i); }

    // id := "tween" followed by the game clock in the default decimal form.
    void Init(const engine::Time& time);
    void CopyTween(const BaseTweenObject& other);

  private:
    TweenType tweenType_ = TweenType::TweenPosition;
    float startTime_ = 0;
    bool ended_ = false;
    bool canStart_ = false;
    std::string id_;
};

}  // namespace game
