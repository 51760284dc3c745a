#include "game/uikit/VelkTweener.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/VelkEvents.h"
#include "game/uikit/Equations.h"

namespace game {

VELK_ENUM(TweenerType, "Position", "Scale", "UIPosition")

VELK_REFLECT(VelkTweener, Velk) {
    t.field("selectedType", &VelkTweener::selectedType)
        .field("ScriptName", &VelkTweener::ScriptName)
        .field("PlayTweenOnStart", &VelkTweener::PlayTweenOnStart)
        .field("tweenBegin", &VelkTweener::tweenBegin)
        .field("tweenFinish", &VelkTweener::tweenFinish)
        .field("startTime", &VelkTweener::startTime)
        .field("timetoFinishTween", &VelkTweener::timetoFinishTween)
        .field("delayTime", &VelkTweener::delayTime)
        .field("ease", &VelkTweener::ease)
        .field("UseSlidersForPosition", &VelkTweener::UseSlidersForPosition)
        .field("OutX", &VelkTweener::OutX)
        .field("OutY", &VelkTweener::OutY)
        .field("useScaleAmount", &VelkTweener::useScaleAmount)
        .field("ScaleAmount", &VelkTweener::ScaleAmount)
        .field("loopTween", &VelkTweener::loopTween)
        .field("tweenRepeatCount", &VelkTweener::tweenRepeatCount)
        .field("canDisableScript", &VelkTweener::canDisableScript)
        .field("canSendMessageOnComplete", &VelkTweener::canSendMessageOnComplete)
        .field("EditorAction", &VelkTweener::EditorAction)
        .field("rect", &VelkTweener::rect)
        .field("TweenRepeatDelay", &VelkTweener::TweenRepeatDelay)
        .op("beginTween", &VelkTweener::beginTween)
        .op("RevereTween", &VelkTweener::RevereTween)
        .op("StartTween", &VelkTweener::StartTween);
}

void VelkTweener::onEnable() {
    subscribe(VelkEvents::VelkTweenCall, &VelkTweener::PlayTween);
    // The working count goes down while tweenRepeatCount keeps the configured number, so a new
    // activation gets its full set of repeats.
    tweenRepeat_ = tweenRepeatCount;
    // A UI element's tweener moves its rectangle: the scene editor fills `rect` in as the field is edited, so
    // a tweener built in code or written by a tool gets the same.
    if (!rect && selectedType == TweenerType::Position)
        if (auto* r = getComponent<engine::UiRect>()) rect = engine::Handle<engine::UiRect>(r);
    // The count goes up only after this call, so StartTween and SetupRect see 0 on the first
    // activation and 1 on the second.
    StartTween();
    ++enabledCount_;
}

void VelkTweener::StartTween() {
    engine::Transform& tr = transform();
    if (selectedType == TweenerType::Position && UseSlidersForPosition && !rect) {
        // The present position becomes the end, and the start is a multiple of it per axis: at (4,
        // 2, 0) with OutX 3 and OutY 1 the object starts from (12, 2, 0).
        tweenFinish = tr.position();
        tweenBegin = {OutX * tweenFinish.x, OutY * tweenFinish.y, tweenFinish.z};
        tr.setPosition(tweenBegin);
    } else if (useScaleAmount && selectedType == TweenerType::Scale && enabledCount_ == 1 && !rect) {
        // Scale tweens come here only while enabledCount_ is 1; otherwise SetupRect derives the
        // same two ends.
        tweenBegin = tr.localScale() * ScaleAmount;
        tweenFinish = tr.localScale();
        if (PlayTweenOnStart) tr.setLocalScale(tweenBegin);
    } else {
        SetupRect();
        if (engine::UiRect* r = rect.get()) r->anchoredPosition = {tweenBegin.x, tweenBegin.y};
    }
    if (PlayTweenOnStart) beginTween();
}

void VelkTweener::SetupRect() {
    if (!rect && selectedType == TweenerType::Position)
        if (auto* r = getComponent<engine::UiRect>()) rect = engine::Handle<engine::UiRect>(r);
    if (engine::UiRect* r = rect.get(); r && enabledCount_ == 0 && PlayTweenOnStart) {
        const engine::Vec2 a = r->anchoredPosition;
        tweenFinish = {a.x, a.y, 0};
        const float fx = a.x == 0 ? 100.0f : a.x;
        const float fy = a.y == 0 ? 100.0f : a.y;
        tweenBegin = {fx * OutX, fy * OutY, transform().localPosition().z};
    }
    // Without useScaleAmount a scale tween keeps the start it was given: a pop from 1.2 stays a pop.
    if (selectedType == TweenerType::Scale && useScaleAmount) {
        tweenBegin = transform().localScale() * ScaleAmount;
        tweenFinish = transform().localScale();
        rect.reset();
    }
}

// Refuses a start that comes sooner than TweenRepeatDelay after the last accepted one and leaves
// the running tween as it was. The gap is measured on the scene clock, while startTime takes the
// game clock that onUpdate compares with.
bool VelkTweener::acceptStart() {
    const engine::Time& time = world().time();
    if (time.timeSinceLevelLoad - lastTime_ < TweenRepeatDelay) return false;
    PlayTweenOnStart = true;
    lastTime_ = time.timeSinceLevelLoad;
    startTime = static_cast<float>(time.time);
    canSendMessageOnComplete = true;
    return true;
}

void VelkTweener::beginTween() {
    acceptStart();
}

// Swaps the ends, so a second call turns the tween forward again. The delay stays at 0 for later
// starts too.
void VelkTweener::RevereTween() {
    std::swap(tweenBegin, tweenFinish);
    delayTime = 0;
    acceptStart();
}

void VelkTweener::PlayTween(const Sender& sender, const EventArgs&) {
    if (sender.text() == ScriptName) acceptStart();
}

void VelkTweener::apply(const engine::Vec3& v) {
    switch (selectedType) {
        case TweenerType::Position:
            if (engine::UiRect* r = rect.get())
                r->anchoredPosition = {v.x, v.y};
            else
                transform().setPosition(v);
            break;
        case TweenerType::Scale:
            transform().setLocalScale(v);
            break;
        case TweenerType::UIPosition:
            break;
    }
}

void VelkTweener::onUpdate() {
    if (!PlayTweenOnStart) return;
    const float d = timetoFinishTween;
    // A zero duration jumps to the end and returns before the repeat and completion steps.
    if (d == 0) {
        apply(tweenFinish);
        return;
    }
    const auto now = static_cast<float>(world().time().time);
    if (now > startTime + delayTime + d) {
        apply(tweenFinish);
        if (loopTween) {
            beginTween();
        } else if (tweenRepeat_ != 0) {
            beginTween();
            --tweenRepeat_;
        }
        if (canSendMessageOnComplete && tweenRepeat_ == 0) {
            // Cleared before the bindings run, so one that starts this tween again leaves the flag
            // set for the next completion.
            canSendMessageOnComplete = false;
            engine::invokeBindings(EditorAction);
        }
        if (canDisableScript && tweenRepeatCount == 0) setEnabled(false);
        return;
    }
    // With startTime 10, delayTime 1 and a duration of 2, nothing is written up to 11, t then
    // grows from 0 to 2, and past 13 the branch above applies the end.
    if (now <= startTime + delayTime) return;
    const float t = now - (startTime + delayTime);
    apply(Equations::ChangeVector(t, tweenBegin, tweenFinish - tweenBegin, d, ease));
}

}  // namespace game
