#pragma once
// Animates its own object from tweenBegin to tweenFinish over timetoFinishTween seconds of game time with an
// easing curve: the world position, the local scale, or a UI element's anchored position. Started on
// activation, by VelkTweenCall naming its ScriptName, or by beginTween().
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vec.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiRect.h"
#include "game/core/Velk.h"
#include "game/uikit/Ease.h"

namespace game {

enum class TweenerType : int32_t { Position = 0, Scale = 1, UIPosition = 2 };

class VelkTweener : public Velk {
  public:
    TweenerType selectedType = TweenerType::Position;
    std::string ScriptName = "ScriptName";
    bool PlayTweenOnStart = true;  // also the running flag: every accepted start sets it
    engine::Vec3 tweenBegin{0, 0, 0};
    engine::Vec3 tweenFinish{0, 0, 0};
    float startTime = 0;  // game clock at the last accepted start
    float timetoFinishTween = 1;
    float delayTime = 0;
    Ease ease = Ease::EaseOutBounce;
    bool UseSlidersForPosition = true;
    float OutX = 1, OutY = 1;
    bool useScaleAmount = true;
    float ScaleAmount = 1;
    bool loopTween = false;
    int32_t tweenRepeatCount = 0;
    bool canDisableScript = false;
    bool canSendMessageOnComplete = false;
    std::vector<engine::UiBinding> EditorAction;  // run on completion
    engine::Handle<engine::UiRect> rect;
    float TweenRepeatDelay = 0.1f;

    void onEnable() override;
    void onUpdate() override;

    void beginTween();
    void RevereTween();
    void PlayTween(const Sender& sender, const EventArgs& args);
    void StartTween();
    // Derives start and finish from the UI element on the first activation.
    void SetupRect();

    int32_t enabledCount() const { return enabledCount_; }
    int32_t tweenRepeat() const { return tweenRepeat_; }

  private:
    void apply(const engine::Vec3& v);
    bool acceptStart();

    int32_t enabledCount_ = 0;
    int32_t tweenRepeat_ = 0;
    double lastTime_ = -1e9;  // scene clock at the last accepted start
};

}  // namespace game
